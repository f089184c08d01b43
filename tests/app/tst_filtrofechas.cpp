// The date filters: a date typed in any form the date check accepts selects the vouchers
// of that day (the statement gets it as a date, never the text as typed), in the window
// and in "ruvanto consultar" alike; any other text is refused before anything is emptied
// or selected, with a message that names the field. The date picker opens on the date
// the field holds, read by the same rule.
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "Utiles.h"
#include "VentanaDePrueba.h"
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QtTest>

namespace {
// Pending vouchers of the types FA and RE besides the standard seed's four of 2004: a
// first date far back lists all nine.
void sembrarFechas(BaseComprobantes& b)
{
    // The standard seed comes first; then five FA vouchers are added with ids 10 to 14.
    b.sembrar();
    // A null QVariant in the last field of each added voucher; the helper's comment says these are
    // pending.
    const QVariant pendiente;
    const char* const fechas[] = {"2026-11-30", "2026-12-01", "2026-12-05", "2026-12-10", "1999-12-01"};
    int id = 10;
    for (const char* fecha : fechas) {
        // The number is the id padded to eight digits, so id 10 gives "0009-00000010".
        b.comprobante({id, "FA", QStringLiteral("0009-%1").arg(id, 8, 10, QLatin1Char('0')), fecha, "C001",
                       "Zapata Hnos", "Mitre 100", "Rosario", "   1", 1, 1, 1, 1, pendiente});
        ++id;
    }
}
// Counts are never negative, so -1 can mark a row whose date must be refused.
constexpr int Rechazada = -1;
}  // namespace

class TstFiltroFechas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fechasEscritas_data();
    void enLaVentana_data() { fechasEscritas_data(); }
    void enLaVentana();
    void enConsultar_data() { fechasEscritas_data(); }
    void enConsultar();
    void fechaImposibleNoConsulta_data();
    void fechaImposibleNoConsulta();
    void calendarioAbreEnLaFechaEscrita_data();
    void calendarioAbreEnLaFechaEscrita();

private:
    QString m_programa;
};

void TstFiltroFechas::initTestCase()
{
    // If RUVANTO_BIN is unset, the path is just "/ruvanto", and the check below fails with the
    // message to build the target.
    m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
}

void TstFiltroFechas::fechasEscritas_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<int>("pendientes");  // Rechazada: refused, naming the text
    // Counting from 1 December 2026 takes the added vouchers of 1, 5 and 10 December: 3. The
    // 2026-11-30 voucher, the 1999 voucher and the seed's 2004 vouchers fall before it.
    QTest::newRow("dd/mm/yyyy") << "01/12/2026" << "" << 3;
    QTest::newRow("d/m/yy") << "1/12/26" << "" << 3;
    QTest::newRow("d-m-yyyy") << "1-12-2026" << "" << 3;
    QTest::newRow("dd.mm.yyyy") << "01.12.2026" << "" << 3;
    QTest::newRow("yyyy-mm-dd") << "2026-12-01" << "" << 3;
    QTest::newRow("a later day, two-digit year") << "5/12/26" << "" << 2;
    // These three rows set the two-digit-year rule: 29 gives 2029, later than every voucher (0).
    // 99 and 30 give 1999 and 1930, on or before every voucher (all 9).
    QTest::newRow("two-digit year 99 is 1999") << "1/12/99" << "" << 9;
    QTest::newRow("two-digit year 29 is 2029") << "1/12/29" << "" << 0;
    QTest::newRow("two-digit year 30 is 1930") << "1/12/30" << "" << 9;
    QTest::newRow("a range in two forms, last day included") << "1/3/04" << "5.3.2004" << 3;
    // 6 is the seed's four of 2004, plus 1999-12-01, plus 2026-11-30, which falls on the last day
    // itself and is included.
    QTest::newRow("up to, two-digit year") << "1/1/1990" << "30-11-26" << 6;
    QTest::newRow("no such day") << "31/02/2026" << "" << Rechazada;
    QTest::newRow("no such month") << "1/13/2026" << "" << Rechazada;
    QTest::newRow("no year") << "1/12" << "" << Rechazada;
    QTest::newRow("three-digit year") << "01/12/026" << "" << Rechazada;
    QTest::newRow("mixed separators") << "01/12-2026" << "" << Rechazada;
    QTest::newRow("trailing letters") << "1/12/2026x" << "" << Rechazada;
    // This is the only row whose bad text is in the second field. The tests recognise it by its
    // first date, 01/01/1990.
    QTest::newRow("a word, in the last date") << "01/01/1990" << "ayer" << Rechazada;
}

void TstFiltroFechas::enLaVentana()
{
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(int, pendientes);
    // The ScriptedPrompts object is created before the window so it answers the message boxes.
    // answers() queues one OK, for the single refusal message.
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    sembrarFechas(t.base());
    QVERIFY(t.abrir());
    t.campo(0)->setText(desde);
    t.campo(1)->setText(hasta);
    prompts.answers({Vb::OK});
    t.w().CmdCargar->click();
    if (pendientes == Rechazada) {
        QCOMPARE(prompts.count(), 1);
        const QString typed = desde == QLatin1String("01/01/1990") ? hasta : desde;
        QVERIFY2(prompts.lastText().contains(QStringLiteral("\"") + typed + QStringLiteral("\" no es una fecha válida")),
                 qPrintable(prompts.lastText()));
        // A fresh window lists nothing, and a refused date must not fill the list.
        QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    } else {
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), pendientes);
        // The label shows the pending count as plain text.
        QCOMPARE(t.w().LblCpte->text(), QString::number(pendientes));
    }
}

void TstFiltroFechas::enConsultar()
{
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(int, pendientes);
    // The temporary folder holds the database and, through RUVANTO_HOME, the program's home, so
    // the run touches no real settings.
    TempFolder carpeta;
    BaseComprobantes base(carpeta.file(QStringLiteral("ruvanto.db")));
    sembrarFechas(base);
    QStringList args{"consultar", "--fecha-desde", desde};
    if (!hasta.isEmpty())
        args << "--fecha-hasta" << hasta;
    // The connection goes in as "@Key=value;" arguments; SQLite takes the database file path as
    // DbName.
    args << "@Server=sqlite;" << "@DbName=" + base.path() + ";" << "@Usuario=admin;" << "@Password=;";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), carpeta.path());
    p.setProcessEnvironment(env);
    p.start(m_programa, args);
    // waitForFinished allows two minutes before the test fails.
    QVERIFY(p.waitForFinished(120000));
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QString errores = QString::fromUtf8(p.readAllStandardError());
    if (pendientes == Rechazada) {
        // A refused date ends the program with exit code 2, and the pending heading is never
        // printed.
        QCOMPARE(p.exitCode(), 2);
        const QString typed = desde == QLatin1String("01/01/1990") ? hasta : desde;
        QVERIFY2(errores.contains(QStringLiteral("\"") + typed + QStringLiteral("\" no es una fecha válida")),
                 qPrintable(errores));
        QVERIFY(!lineas.contains(QStringLiteral("Comprobantes Pendientes")));
    } else {
        QVERIFY2(p.exitCode() == 0, qPrintable(errores));
        const qsizetype inicio = lineas.indexOf(QStringLiteral("Comprobantes Pendientes"));
        const qsizetype fin = lineas.indexOf(QStringLiteral("Comprobantes Entregados"));
        QVERIFY(inicio >= 0 && fin > inicio);
        // The pending vouchers are the lines between the two headings. For example, headings at
        // indexes 3 and 7 give 3.
        QCOMPARE(fin - inicio - 1, pendientes);
    }
}

void TstFiltroFechas::fechaImposibleNoConsulta_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("31 de febrero en Desde") << 0 << "31/02/2026" << "Fecha Desde";
    QTest::newRow("letras en Hasta") << 1 << "garbage" << "Fecha Hasta";
}

void TstFiltroFechas::fechaImposibleNoConsulta()
{
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(QString, nombre);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // This first valid query fills the lists, so the test can show that a later refusal leaves
    // them as they were.
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    const int pendientes = VentanaDePrueba::cuenta(t.w().ListView1);
    QVERIFY(pendientes > 0);

    t.campo(campo)->setText(texto);
    DB_Dll& db = DB_Dll::instance();
    // Clearing the log and turning on recording captures every statement the refused click runs.
    // Recording is turned off right after so later code logs nothing.
    db.gSentencias.clear();
    db.gRegistrarSentencias = true;
    prompts.answers({Vb::OK});
    t.w().CmdCargar->click();
    db.gRegistrarSentencias = false;

    // An empty log means the bad date was refused before any statement reached the database.
    QCOMPARE(db.gSentencias, QStringList());
    QCOMPARE(prompts.count(), 1);
    QVERIFY2(prompts.lastText().contains(nombre) && prompts.lastText().contains(texto), qPrintable(prompts.lastText()));
    // The lists of the previous query stay as they were.
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), pendientes);
}

void TstFiltroFechas::calendarioAbreEnLaFechaEscrita_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("mostrada");
    QTest::newRow("d/m/yy") << "1/12/26" << QDate(2026, 12, 1);
    QTest::newRow("d-m-yyyy") << "5-12-2026" << QDate(2026, 12, 5);
    QTest::newRow("dd.mm.yyyy") << "01.12.1999" << QDate(1999, 12, 1);
    // Text that is not a date opens the picker on today.
    QTest::newRow("not a date: today") << "31/02/2026" << QDate::currentDate();
}

void TstFiltroFechas::calendarioAbreEnLaFechaEscrita()
{
    QFETCH(QString, texto);
    QFETCH(QDate, mostrada);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(texto);
    // CampoActual selects field 0 as the one the picker reads from and writes back into.
    t.w().CampoActual = 0;
    QDate abierta;
    // UtilBrix1_Comando blocks while the modal picker is open. The zero-delay timer therefore runs
    // inside the picker's event loop, reads the date it opened on, and closes the picker with OK.
    QTimer::singleShot(0, this, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        QVERIFY(dialogo);
        auto* calendario = dialogo->findChild<QCalendarWidget*>(QStringLiteral("calendario"));
        QVERIFY(calendario);
        abierta = calendario->selectedDate();
        QTest::mouseClick(dialogo->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    t.w().UtilBrix1_Comando(QStringLiteral("CONSULTAR"));
    QCOMPARE(abierta, mostrada);
    // The date picked goes into the field in the one form every statement takes.
    QCOMPARE(t.campo(0)->text(), mostrada.toString(QStringLiteral("dd/MM/yyyy")));
}

QTEST_MAIN(TstFiltroFechas)
#include "tst_filtrofechas.moc"
