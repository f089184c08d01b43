// ventana_consulta [@-parameters]
// Times the main window's voucher query as a user runs it, with nobody at the screen:
// the program's start-up on the @-parameters, the window loaded and shown (offscreen
// unless a display platform is set), the first date 01/01/2000 and every other filter
// field empty, no voucher type selected (every type listed), the first ordering option,
// then a click on "&Ejecutar Consulta >>>". Prints, one "name=value" a line:
//   segundos, cpu   wall clock and process processor time (user + system) of the click
//   pintar          wall clock of the events the click left queued (the lists redrawn)
//   pendientes, entregados   the rows of each list
//   totales         the five totals as their labels show them, tab-separated
//   avisos          the message boxes the query showed (each also on stderr)
// Exit status 0, 1 when a box was shown, 2 without a connection.
#include "AplicacionRuvanto.h"
#include "ComandosLote.h"
#include "Controles.h"
#include "DB_Dll.h"
#include "FrmQUVA.h"
#include "Lib_ClsCons3.h"
#include "ModGlobal.h"
#include "Prompts.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QTreeView>
#include <sys/resource.h>

namespace {
double cpuSegundos()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    auto segundos = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

void filtrosDeConsultar(FrmQUVA& ventana)
{
    for (QLineEdit* campo : std::as_const(ventana.txtfields))
        campo->clear();
    ventana.txtfields[Controles::IndiceCampo(QStringLiteral("FECHA_DESDE"), ventana.txtfields)]->setText(
        QStringLiteral("01/01/2000"));
    ventana.LstCpte->clearSelection();
    ventana.OptOrden[0]->setChecked(true);
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacionRuvanto app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // No user: every box gets the answer of its Escape key and is counted; the access
    // dialog counts as cancelled.
    Prompts::setMode(Prompts::Mode::Scripted);
    Prompts::setResponder([](const Prompts::Shown& s) { return Prompts::escapeAnswer(s.buttons); });
    DB_Dll::instance().dialogoAcceso = [](DB_Dll::DatosAcceso&) { return false; };

    // The start-up of main(): the lookups prepared, the window loaded and shown.
    ModGlobal::prepararConsultas = &PrepararConsultas;
    FrmQUVA ventana;
    if (!ventana.Form_Load(ComandosLote::lineaComandos(QCoreApplication::arguments().mid(1)))) {
        err << "ventana_consulta: no connection" << Qt::endl;
        return 2;
    }
    ventana.show();
    QCoreApplication::processEvents();
    filtrosDeConsultar(ventana);
    const qsizetype avisosAntes = Prompts::log().size();

    QElapsedTimer reloj;
    const double cpuAntes = cpuSegundos();
    reloj.start();
    ventana.CmdCargar->click();
    const qint64 consulta = reloj.nsecsElapsed();
    const double cpu = cpuSegundos() - cpuAntes;
    reloj.restart();
    QCoreApplication::processEvents();
    const qint64 pintar = reloj.nsecsElapsed();

    const QList<Prompts::Shown> avisos = Prompts::log().mid(avisosAntes);
    for (const Prompts::Shown& s : avisos)
        err << s.title << ": " << s.text << Qt::endl;
    out << "segundos=" << QString::number(double(consulta) / 1e9, 'f', 3) << '\n'
        << "cpu=" << QString::number(cpu, 'f', 3) << '\n'
        << "pintar=" << QString::number(double(pintar) / 1e9, 'f', 3) << '\n'
        << "pendientes=" << ventana.ListView1->model()->rowCount() << '\n'
        << "entregados=" << ventana.ListView2->model()->rowCount() << '\n'
        << "totales="
        << QStringList{ventana.LblCpte->text(), ventana.LblBultos->text(), ventana.LblKilos->text(),
                       ventana.LblM3->text(), ventana.LblImporte->text()}
               .join(QLatin1Char('\t'))
        << '\n'
        << "avisos=" << avisos.size() << Qt::endl;

    // Closed as the user closes it: the run's end is recorded and the connection released.
    ventana.close();
    return avisos.isEmpty() ? 0 : 1;
}
