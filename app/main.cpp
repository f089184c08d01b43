// ruvanto [@-parameters]             the main window
// ruvanto COMANDO ...                a batch command (see ComandosLote.h)
// ruvanto demo [CARPETA] [options]   the demo database and folders
// ruvanto simular-palm CARPETA ...   a handheld's results file for the demo (SimuladorPalm.h)
// ruvanto --help | -h                the usage of all of them (UsoRuvanto.h)
#include "AplicacionRuvanto.h"
#include "ComandosLote.h"
#include "DemoCommand.h"
#include "FrmQUVA.h"
#include "Lib_ClsCons3.h"
#include "ModGlobal.h"
#include "Prompts.h"
#include "SimuladorPalm.h"
#include "UsoRuvanto.h"
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    const QString primera = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool demo = primera == QLatin1String("demo");
    const bool simulador = primera == QLatin1String("simular-palm");
    // The usage and a wrong option are answered before any display is needed.
    if (!demo && !simulador) {
        QStringList palabras;
        for (int i = 1; i < argc; ++i)
            palabras << QString::fromLocal8Bit(argv[i]);
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> estado = UsoRuvanto::atender(palabras, out, err))
            return *estado;
    }
    const bool lote = demo || simulador || ComandosLote::esComando(primera);
    // Batch commands need no display.
    if (lote)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacionRuvanto app(argc, argv);
    const QStringList palabras = QCoreApplication::arguments().mid(1);
    // The start-up prepares the lookups and writes a missing query-definition file.
    ModGlobal::prepararConsultas = &PrepararConsultas;

    if (lote) {
        Prompts::setMode(Prompts::Mode::Batch);
        if (demo)
            return DemoCommand::run(palabras.mid(1));
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (simulador)
            return SimuladorPalm::comando(palabras.mid(1), out, err);
        return ComandosLote::ejecutar(palabras, out, err);
    }

    FrmQUVA ventana;
    // Without a connection the program ends at once, the window never shown.
    if (!ventana.Form_Load(ComandosLote::lineaComandos(palabras)))
        return 0;
    ventana.show();
    return app.exec();
}
