// ruvanto [@-parameters]             the main window
// ruvanto COMANDO ...                a batch command (see ComandosLote.h)
// ruvanto demo [CARPETA] [options]   the demo database and folders
// ruvanto simular-palm CARPETA ...   a handheld's results file for the demo (SimuladorPalm.h)
// ruvanto --help | -h                the usage of all of them (UsoRuvanto.h)
// ruvanto --version                 the version
#include "AplicacionRuvanto.h"
#include "ArgumentosPropios.h"
#include "ComandosLote.h"
#include "DemoCommand.h"
#include "FrmQUVA.h"
#include "Lib_ClsCons3.h"
#include "ModGlobal.h"
#include "Prompts.h"
#include "SimuladorPalm.h"
#include "UsoRuvanto.h"
#include <QApplication>
#include <QTextStream>
#include <memory>
#include <cstdio>

namespace {
// A batch command: no window, so no display; only the report paints (its PDF, whose summary
// page draws its charts through a graphics scene, which wants the widget application).
int lote(int argc, char** argv, const QString& primera)
{
    std::unique_ptr<QCoreApplication> app;
    if (primera == QLatin1String("reporte")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Qt's own texts (a driver's messages) in Spanish too.
    AplicacionRuvanto::cargarTraducciones();
    const QStringList palabras = QCoreApplication::arguments().mid(1);
    Prompts::setMode(Prompts::Mode::Batch);
    if (primera == QLatin1String("demo"))
        return DemoCommand::run(palabras.mid(1));
    // The start-up writes a missing query-definition file.
    ModGlobal::prepararConsultas = &PrepararConsultas;
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (primera == QLatin1String("simular-palm"))
        return SimuladorPalm::comando(palabras.mid(1), out, err);
    return ComandosLote::ejecutar(palabras, out, err);
}
}  // namespace

int main(int argcOriginal, char** argvOriginal)
{
    // A password given as "@Password=...;" leaves the memory that ps shows before anything else.
    ModGlobal::ArgumentosPropios propios(argcOriginal, argvOriginal);
    int& argc = propios.argc();
    char** argv = propios.argv();
    // Without TZ the C library looks at /etc/localtime again on every local date and time
    // it converts (one per date read from the database); naming that same file, as the
    // library and Qt both read it, it is looked at once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    const QString primera = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The usage and a wrong option are answered before any display is needed.
    if (primera != QLatin1String("demo") && primera != QLatin1String("simular-palm")) {
        QStringList palabras;
        for (int i = 1; i < argc; ++i)
            palabras << QString::fromLocal8Bit(argv[i]);
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> estado = UsoRuvanto::atender(palabras, out, err))
            return *estado;
    }
    if (primera == QLatin1String("demo") || primera == QLatin1String("simular-palm") || ComandosLote::esComando(primera))
        return lote(argc, argv, primera);

    AplicacionRuvanto app(argc, argv);
    const QStringList palabras = QCoreApplication::arguments().mid(1);
    // The start-up prepares the lookups and writes a missing query-definition file.
    ModGlobal::prepararConsultas = &PrepararConsultas;
    FrmQUVA ventana;
    // Without a connection the program ends at once, the window never shown.
    if (!ventana.Form_Load(ComandosLote::lineaComandos(palabras)))
        return 0;
    ventana.show();
    return app.exec();
}
