#include "ComandoVigilar.h"
#include "ComandosLote.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "SenalesFin.h"
#include "Utiles.h"
#include "Vigilante.h"
#include <QCoreApplication>
#include <QTextStream>

namespace ComandoVigilar {
namespace {
bool leerOpciones(const QStringList& args, int& intervalo, QStringList& parametros, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& palabra = args[i];
        if (palabra.startsWith(QLatin1Char('@'))) {
            parametros.append(palabra);
            continue;
        }
        if (palabra != QLatin1String("--intervalo")) {
            error = QStringLiteral("no se esperaba \"%1\"").arg(palabra);
            return false;
        }
        bool esNumero = false;
        intervalo = args.value(++i).toInt(&esNumero);
        if (!esNumero || intervalo < 1) {
            error = QStringLiteral("--intervalo lleva un número de segundos mayor que 0");
            return false;
        }
    }
    return true;
}

QString linea(const QString& vendedor, const Novedades::Resumen& r, bool guardado)
{
    return QStringLiteral("%1 vendedor %2: %3 registros, %4 comprobantes con fecha de entrega, %5 claves guardadas, %6")
        .arg(ModGlobal::ahora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), vendedor.trimmed())
        .arg(r.registros)
        .arg(r.fechados)
        .arg(r.claves)
        .arg(guardado ? QStringLiteral("archivo guardado en TESTIGO") : QStringLiteral("el archivo queda en su carpeta"));
}
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    int intervalo = 30;
    QStringList parametros;
    QString error;
    if (!leerOpciones(args, intervalo, parametros, error)) {
        err << "ruvanto vigilar: " << error << '\n' << "uso: ruvanto vigilar [--intervalo SEGUNDOS] [@-parámetros]" << Qt::endl;
        return 2;
    }
    if (!ComandosLote::abrir(parametros, err))
        return 2;
    // A watch that runs unattended goes past every error: the file that met it stays.
    Prompts::setIgnoreErrors(true);
    QList<Vendedores::Vendedor> vendedores;
    Pasos([](const AppError& e) { return Utiles::MostrarError(e); })([&] { vendedores = Vendedores::Leer(); });

    SenalesFin senales;
    Vigilante::Ajustes ajustes;
    ajustes.intervalo = intervalo * 1000;
    Vigilante vigilante(ajustes);
    vigilante.finPedido = &SenalesFin::pedido;
    QObject::connect(&senales, &SenalesFin::recibida, &vigilante, &Vigilante::detener);
    QObject::connect(&vigilante, &Vigilante::importado, &vigilante,
                     [&out](const QString& vendedor, const Novedades::Resumen& r, bool guardado) {
                         out << linea(vendedor, r, guardado) << Qt::endl;
                     });
    QObject::connect(&vigilante, &Vigilante::sinConexion, &vigilante, [&err](int pausa) {
        err << "ruvanto vigilar: sin conexión con la base de datos; nuevo intento en " << pausa / 1000 << " s" << Qt::endl;
    });
    QObject::connect(&vigilante, &Vigilante::terminado, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    err << "ruvanto vigilar: " << vendedores.size() << " vendedores, repaso cada " << intervalo << " s" << Qt::endl;
    vigilante.iniciar(vendedores);
    QCoreApplication::exec();
    ComandosLote::cerrar();
    return 0;
}
}  // namespace ComandoVigilar
