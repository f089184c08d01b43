/*
 * Runs the `vigilar` command: it reads the options, opens the run, switches error dialogs to
 * Ignore and reads the sellers. It then sets up a Vigilante with its times in milliseconds and an
 * import routine that runs Novedades for one seller. The watcher's signals become lines on stdout
 * or stderr. A SenalesFin signal stops the watcher, and its terminado quits the event loop, after
 * which the run is closed and the status is 0.
 */
#include "ComandoVigilar.h"
#include "ComandosLote.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "SenalesFin.h"
#include "Utiles.h"
#include "Vigilante.h"
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace ComandoVigilar {
namespace {
const char* const kUso = "uso: ruvanto vigilar [--intervalo SEGUNDOS] [--quietud SEGUNDOS] [@-parámetros]";

// A missing value reads as an empty string through args.value, which fails the number conversion
// and gives the usage error. Example: "--intervalo 0" is refused; "--quietud 0.5" is accepted.
bool leerOpciones(const QStringList& args, int& intervalo, double& quietud, QStringList& parametros, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& palabra = args[i];
        if (palabra.startsWith(QLatin1Char('@'))) {
            parametros.append(palabra);
            continue;
        }
        bool esNumero = false;
        if (palabra == QLatin1String("--intervalo")) {
            intervalo = args.value(++i).toInt(&esNumero);
            if (!esNumero || intervalo < 1) {
                error = QStringLiteral("--intervalo lleva un número de segundos mayor que 0");
                return false;
            }
        } else if (palabra == QLatin1String("--quietud")) {
            quietud = args.value(++i).toDouble(&esNumero);
            // Written as !(quietud > 0) so that a NaN value also fails.
            if (!esNumero || !(quietud > 0) || quietud > 3600) {
                error = QStringLiteral("--quietud lleva un número de segundos mayor que 0 (hasta 3600)");
                return false;
            }
        } else {
            error = QStringLiteral("no se esperaba \"%1\"").arg(palabra);
            return false;
        }
    }
    return true;
}

// One line per import, stamped with ModGlobal::ahora() to the second; the seller code is trimmed
// of blanks.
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
    // Defaults: a pass every 30 s and 3 s of quiet.
    int intervalo = 30;
    double quietud = 3;
    QStringList parametros;
    QString error;
    if (!leerOpciones(args, intervalo, quietud, parametros, error)) {
        err << "ruvanto vigilar: " << error << '\n' << kUso << Qt::endl;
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
    // Rounded to the nearest millisecond: 1.2345 s gives 1234.5 + 0.5, cut to 1235.
    ajustes.quietud = int(quietud * 1000 + 0.5);
    Vigilante vigilante(ajustes);
    // Each call builds a fresh Novedades for that single seller, with warnings printed on stdout.
    vigilante.importar = [&out](const QString& vendedor) {
        Novedades novedades;
        novedades.advertir = [&out](const QString& texto) { out << "advertencia: " << texto << Qt::endl; };
        return novedades.CargarNovedades({vendedor});
    };
    vigilante.finPedido = &SenalesFin::pedido;
    // A received end signal stops the watcher; the quit itself comes from terminado.
    QObject::connect(&senales, &SenalesFin::recibida, &vigilante, &Vigilante::detener);
    QObject::connect(&vigilante, &Vigilante::importado, &vigilante,
                     [&out](const QString& vendedor, const Novedades::Resumen& r, bool guardado) {
                         out << linea(vendedor, r, guardado) << Qt::endl;
                     });
    QObject::connect(&vigilante, &Vigilante::sinConexion, &vigilante, [&err](int pausa) {
        // pausa is in milliseconds and is shown as whole seconds by integer division.
        err << "ruvanto vigilar: sin conexión con la base de datos; nuevo intento en " << pausa / 1000 << " s" << Qt::endl;
    });
    QObject::connect(&vigilante, &Vigilante::noLeido, &vigilante, [&err](const QString& archivo, const QString& motivo) {
        err << "ruvanto vigilar: " << QDir::toNativeSeparators(archivo) << " no se lee: " << motivo << Qt::endl;
    });
    QObject::connect(&vigilante, &Vigilante::reintentoEn, &vigilante, [&err](const QString& archivo, int pausa) {
        // One decimal only when the pause is not whole seconds: 1500 gives "1.5", 2000 gives "2".
        err << "ruvanto vigilar: " << QDir::toNativeSeparators(archivo) << " queda; nuevo intento en "
            << QString::number(pausa / 1000.0, 'f', pausa % 1000 ? 1 : 0) << " s" << Qt::endl;
    });
    // Queued, so the quit is processed by the running event loop even when terminado is emitted
    // inside a Vigilante call or before exec starts.
    QObject::connect(&vigilante, &Vigilante::terminado, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    err << "ruvanto vigilar: " << vendedores.size() << " vendedores, repaso cada " << intervalo << " s, quietud "
        << quietud << " s" << Qt::endl;
    vigilante.iniciar(vendedores);
    // Blocks here until the quit above.
    QCoreApplication::exec();
    ComandosLote::cerrar();
    // Once the watch has started, the status is always 0.
    return 0;
}
}  // namespace ComandoVigilar
