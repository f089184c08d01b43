#include "ModGlobal.h"
#include "Entorno.h"
#include "Ini.h"
#include "Pasos.h"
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

}  // namespace ModGlobal
