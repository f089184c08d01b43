#include "ModGlobal.h"
#include "DB_Dll.h"
#include "Entorno.h"
#include "Ini.h"
#include "MotorReportes.h"
#include "Pasos.h"
#include "Prompts.h"
#include "UtilBrix.h"
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QWidget>

// The program's own icon lives in this library's resources, which a static library
// registers only when asked.
static void registrarIconos() { Q_INIT_RESOURCE(iconos); }

namespace ModGlobal {
void AsignarIcono(QWidget* window)
{
    registrarIconos();
    Pasos paso = Pasos::omitir();
    QString nombre;
    paso([&] {
        nombre = Ini::LeerIni(QStringLiteral("CN000pr.INI"), QStringLiteral("Iconos"), QStringLiteral("IconoDelSistema"),
                              QStringLiteral("ICONBRIXON"));
    });
    // Icon resources are named after the INI value at the root of the program's resources.
    paso([&] {
        const QString recurso = QStringLiteral(":/") + nombre;
        if (!nombre.isEmpty() && QFile::exists(recurso))
            window->setWindowIcon(QIcon(recurso));
    });
    paso([&] {
        const QString archivo = QStringLiteral("brixon.ico");
        if (window->windowIcon().isNull() && QFile::exists(archivo))
            window->setWindowIcon(QIcon(archivo));
    });
    if (QString::fromLatin1(window->metaObject()->className()).compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0)
        return;
    paso([&] { Entorno::AjustarVentana(window); });
    for (const char* barra : {"UtilBrix1", "TBarRep1", "Util0011"}) {
        paso([&] {
            if (UtilBrix* toolbar = window->findChild<UtilBrix*>(QLatin1String(barra)))
                toolbar->setStyleBar(gFlatToolbars);
        });
    }
    QCoreApplication::processEvents();
}

void RegistrarEgreso()
{
    try {
        QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = '")
            + ahora().toString(FormatoFecha + QLatin1Char(' ') + FormatoHora) + QLatin1Char('\'')
            + QStringLiteral(" WHERE EGRESO IS NULL AND ") + QStringLiteral(" ID = ") + QString::number(gIdSesion);
        long filas = 0;
        DB_Dll::instance().EjecutaConsultaSQL(sql, filas);
    } catch (...) {
        Prompts::MsgBox(DB_Dll::sinPassword(Pasos::asAppError(std::current_exception()).description));
    }
}

void FinalizarSistema()
{
    RegistrarEgreso();
    // The utility library's other parts keep no objects; the database object
    // closes its connection as it goes.
    if (DB_Dll::exists())
        DB_Dll::release();
    MotorReportes::release();
}
}  // namespace ModGlobal
