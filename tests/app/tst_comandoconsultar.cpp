// "ruvanto consultar" run as a process on a seeded database: what it prints and its
// exit status.
#include "BaseComprobantes.h"
#include "MontajeTmpfs.h"
#include "TempFolder.h"
#include "VbText.h"
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace {
// What one run of the program left behind.
struct Salida {
    // Stays -1 when the run timed out or did not end normally, such as a crash.
    int estado = -1;
    // Standard output split at line feeds, with no trailing empty piece.
    QStringList lineas;
    QString errores;
};

// Joins the parts with the separator that VbText reports, so the expected texts follow the same
// setting the program prints with.
QString dec(const QString& entero, const QString& decimales)
{
    return entero + VbText::decimalSeparator() + decimales;
}
QString fila(const QStringList& celdas)
{
    return celdas.join(QLatin1Char('\t'));
}
// Amounts are right-justified to twelve characters. With a comma as separator, importe("100",
// "50") is "100,50" with six blanks in front.
QString importe(const QString& entero, const QString& decimales)
{
    return dec(entero, decimales).rightJustified(12);
}
}  // namespace

class TestComandoConsultar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listasYTotales_data();
    void listasYTotales();
    void usoIncorrecto_data();
    void usoIncorrecto();
    void consultaFallidaNoImprimeNada_data();
    void consultaFallidaNoImprimeNada();
    void montosGrandes_data();
    void montosGrandes();
    void salidaQueNoCabe_data();
    void salidaQueNoCabe();
    void lectorQueSeVa_data();
    void lectorQueSeVa();

private:
    // tmpdir: the TMPDIR of the run (empty: the usual one); archivo: a file that takes its
    // standard output (empty: the output is read back).
    Salida ejecutar(const QStringList& args, const QString& tmpdir = {}, const QString& archivo = {});
    // The @-parameters that open the base at ruta.
    static QStringList abrir(const QString& ruta);
    // The built program, under the folder named by RUVANTO_BIN.
    QString m_programa;
    // The folder that holds the seeded base; each run gets it as RUVANTO_HOME.
    TempFolder m_carpeta;
    // Seeded once and shared by the tests that only read it. Tests that break a base seed their
    // own in another folder.
    std::unique_ptr<BaseComprobantes> m_base;
};

void TestComandoConsultar::initTestCase()
{
    m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    // Without the binary the whole test case fails here, before any row runs.
    QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    m_base = std::make_unique<BaseComprobantes>(m_carpeta.file(QStringLiteral("ruvanto.db")));
    m_base->sembrar();
}

QStringList TestComandoConsultar::abrir(const QString& ruta)
{
    // The password parameter is present but empty.
    return {"@Server=sqlite;", "@DbName=" + ruta + ";", "@Usuario=admin;", "@Password=;"};
}

Salida TestComandoConsultar::ejecutar(const QStringList& args, const QString& tmpdir, const QString& archivo)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), m_carpeta.path());
    if (!tmpdir.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), tmpdir);
    p.setProcessEnvironment(env);
    // When standard output goes to a file, nothing can be read back. The split then yields one
    // empty piece, which the trailing-line step below removes, leaving lineas empty.
    if (!archivo.isEmpty())
        p.setStandardOutputFile(archivo);
    p.start(m_programa, args);
    Salida s;
    // Waits up to two minutes. On timeout the result keeps estado -1 and no lines or errors.
    if (!p.waitForFinished(120000))
        return s;
    s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // split always returns at least one piece, so last() is safe. A final line feed leaves an
    // empty last piece, which is dropped.
    if (s.lineas.last().isEmpty())
        s.lineas.removeLast();
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Each p row is a pending voucher with an empty last cell. Each e row is a delivered voucher whose
// last cell holds its delivery date, with or without a time. The expected lines are compared in
// order, section headers included.
void TestComandoConsultar::listasYTotales_data()
{
    QTest::addColumn<QStringList>("filtros");
    QTest::addColumn<QStringList>("salida");
    const QString p1 = fila({"FA", "0001-00000001", "01/03/2004", "C001", "Zapata Hnos", importe("100", "50"),
                             QString("6").rightJustified(12), "Mitre 100", "Rosario", "   1", ""});
    const QString p2 = fila({"RE", "0001-00000002", "02/03/2004", "C002", "Alvarez SA", importe("50", "00"),
                             QString("4").rightJustified(12), "Roca 20", "Funes", "   1", ""});
    const QString p3 = fila({"FA", "0001-00000003", "05/03/2004", "C003", "Martinez", importe("0", "00"),
                             QString("0").rightJustified(12), "Sarmiento 3", "Alvear", "   2", ""});
    const QString e5 = fila({"RE", "0001-00000005", "03/03/2004", "C002", "Alvarez SA", importe("20", "00"),
                             QString("2").rightJustified(12), "Roca 20", "Funes", "   2", "04/03/2004 10:30:00"});
    const QString e7 = fila({"RE", "0001-00000007", "06/03/2004", "C001", "Zapata Hnos", importe("30", "00"),
                             QString("2").rightJustified(12), "Mitre 100", "Rosario", "   1", "07/03/2004"});
    // The totals line alternates labels and values, all joined by tabs like the rows.
    auto totales = [](const QString& cptes, const QString& bultos, const QString& kilos, const QString& m3,
                      const QString& importe) {
        return fila({"Totales Pendientes:", "Comprobantes", cptes, "Bultos:", bultos, "Kilos", kilos, "Mts. Cubicos",
                     m3, "Importe", importe});
    };
    // Amount total traced: the three pending vouchers 100,50 + 50,00 + 0,00 give 150,50. FA
    // vouchers are listed before RE vouchers here.
    QTest::newRow("date from, the saved types")
        << QStringList{"--fecha-desde", "01/03/2004"}
        << QStringList{"Comprobantes Pendientes", p1, p3, p2, "Comprobantes Entregados", e7, e5,
                       totales("3", "3", dec("12", "5"), dec("0", "625"), dec("150", "50"))};
    // Only customer C002 with type RE remains: p2 pending and e5 delivered. Its amount of 50,00 is
    // the whole total.
    QTest::newRow("one customer, one type, a date range")
        << QStringList{"--cliente-desde", "C002", "--cliente-hasta", "C002", "--tipos", "RE", "--fecha-desde",
                       "01/03/2004", "--fecha-hasta", "31/03/2004", "--orden", "2"}
        << QStringList{"Comprobantes Pendientes", p2, "Comprobantes Entregados", e5,
                       totales("1", "1", dec("2", "25"), dec("0", "5"), dec("50", "00"))};
    // Seller 2 matches p3 and e5. The pending total is p3's amount alone, 0,00.
    QTest::newRow("a seller range")
        << QStringList{"--fecha-desde", "01/03/2004", "--vendedor-desde", "2", "--vendedor-hasta", "2"}
        << QStringList{"Comprobantes Pendientes", p3, "Comprobantes Entregados", e5,
                       totales("1", "0", "0", "0", dec("0", "00"))};
    // The quoted text must match no customer rather than widen the filter. The expected output is
    // empty sections and zero totals.
    QTest::newRow("a customer range that tries to widen the statement")
        << QStringList{"--fecha-desde", "01/01/2000", "--cliente-desde", "x' OR '1'='1", "--tipos", ""}
        << QStringList{"Comprobantes Pendientes", "Comprobantes Entregados",
                       totales("0", "0", "0", "0", dec("0", "00"))};
}

// A correct run must exit 0 and print exactly the expected lines.
void TestComandoConsultar::listasYTotales()
{
    QFETCH(QStringList, filtros);
    QFETCH(QStringList, salida);
    const Salida s = ejecutar(QStringList{"consultar"} + filtros + abrir(m_base->path()));
    QCOMPARE(s.estado, 0);
    QCOMPARE(s.lineas, salida);
}

void TestComandoConsultar::usoIncorrecto_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("motivo");
    // These parameters carry no @Password entry.
    const QStringList base{"@Server=sqlite;", "@DbName=" + m_base->path() + ";", "@Usuario=admin;"};
    QTest::newRow("unknown option") << (QStringList{"--vendedor", "1"} + base) << "--vendedor";
    QTest::newRow("order out of range") << (QStringList{"--orden", "4"} + base) << "--orden";
    // The option comes last, so its value is missing.
    QTest::newRow("option without its value") << (base + QStringList{"--fecha-desde"}) << "--fecha-desde";
    QTest::newRow("unknown voucher type") << (QStringList{"--tipos", "FA,ZZ"} + base) << "ZZ";
    QTest::newRow("a date that does not exist") << (QStringList{"--fecha-desde", "31/02/2026"} + base) << "31/02/2026";
    QTest::newRow("letters for a date") << (QStringList{"--fecha-hasta", "garbage"} + base) << "Fecha Hasta";
    // No @-parameters at all, so the program has nothing to connect to.
    QTest::newRow("no server: no connection") << QStringList{"--fecha-desde", "01/03/2004"} << "conexión";
}

void TestComandoConsultar::usoIncorrecto()
{
    QFETCH(QStringList, args);
    QFETCH(QString, motivo);
    const Salida s = ejecutar(QStringList{"consultar"} + args);
    // Usage errors exit with 2, name the offending text on stderr and print no list header.
    QCOMPARE(s.estado, 2);
    QVERIFY2(s.errores.contains(motivo), qPrintable(s.errores));
    QVERIFY(!s.lineas.contains(QStringLiteral("Comprobantes Pendientes")));
}

void TestComandoConsultar::consultaFallidaNoImprimeNada_data()
{
    QTest::addColumn<QString>("romper");  // a statement run on a copy of the seeded base
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<QString>("motivo");  // in the error dialog printed on stderr
    // The lines' table is there (a missing one stops the start, with status 2), but without
    // the column the packages are added from: the query fails on the first voucher.
    const QString sinLineas = QStringLiteral("ALTER TABLE V_mv_CpteInsumos RENAME COLUMN Cantidad TO Cant");
    const QString decimalesNegativos
        = QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '-3' WHERE Clave = 'CantidadDecimales'");
    const QStringList marzo{"--fecha-desde", "01/03/2004"};
    const QStringList sinFilas{"--fecha-desde", "01/01/2030"};
    // The same three breakages are tried in each output format.
    for (const QString& formato : {QStringLiteral("texto"), QStringLiteral("csv"), QStringLiteral("json")}) {
        QTest::addRow("lines table unreadable, %s", qPrintable(formato))
            << sinLineas << marzo + QStringList{"--formato", formato} << "Cantidad";
        QTest::addRow("negative decimals, %s", qPrintable(formato))
            << decimalesNegativos << marzo + QStringList{"--formato", formato} << "no válid";
        // A 1e35 amount on voucher 2 makes the sum overflow; stderr must mention "Desbordamiento".
        QTest::addRow("an amount too large to add up, %s", qPrintable(formato))
            << "UPDATE V_MV_CPTE SET Importe = 1e35 WHERE Id = 2" << marzo + QStringList{"--formato", formato}
            << "Desbordamiento";
    }
    // With no row to show, only the amount of the totals meets the setting.
    QTest::newRow("negative decimals, no rows") << decimalesNegativos << sinFilas << "no válid";
    QTest::newRow("negative decimals, summary") << decimalesNegativos << marzo + QStringList{"--resumen"} << "no válid";
    QTest::newRow("negative decimals, summary without rows")
        << decimalesNegativos << sinFilas + QStringList{"--resumen"} << "no válid";
    QTest::newRow("lines table unreadable, summary as JSON")
        << sinLineas << marzo + QStringList{"--resumen", "--formato", "json"} << "Cantidad";
}

void TestComandoConsultar::consultaFallidaNoImprimeNada()
{
    QFETCH(QString, romper);
    QFETCH(QStringList, opciones);
    QFETCH(QString, motivo);
    // Each row breaks its own fresh copy, so the shared base stays intact for the other tests.
    TempFolder otra;
    BaseComprobantes rota(otra.file(QStringLiteral("rota.db")));
    rota.sembrar();
    rota.ejecutar(romper);
    const Salida s = ejecutar(QStringList{"consultar"} + opciones + abrir(rota.path()));
    // The error dialog is printed and answers Abort: no list, no totals that would read as
    // "nothing pending", and a word on why.
    QCOMPARE(s.estado, 1);
    // The reason is matched without regard to case.
    QVERIFY2(s.errores.contains(motivo, Qt::CaseInsensitive), qPrintable(s.errores));
    QVERIFY2(s.errores.contains(QStringLiteral("no se escribe ningún resultado")), qPrintable(s.errores));
    // Nothing at all reaches standard output.
    QCOMPARE(s.lineas, QStringList());
}

void TestComandoConsultar::montosGrandes_data()
{
    // Index i sets the amount of voucher Id i+1, so the three values go to vouchers 1, 2 and 3.
    QTest::addColumn<QList<double>>("importes");  // of the pending vouchers 1, 2 and 3
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("texto");  // the amount of the totals row, without its separator
    // The label shows the total as a Double is shown, to fifteen significant digits.
    QTest::newRow("one amount of 1e15") << QList<double>{1e15, 50, 0} << 1000000000000050.0 << "100000000000005000";
    // In ten-thousandths, 9e14 is 9e18 and fits in 64 bits, but the sum of 1.8e19 does not. The
    // label keeps 1800000000000000 and "00", so the half is lost in the shown text.
    QTest::newRow("each fits 64 bits in ten-thousandths, their sum does not")
        << QList<double>{9e14, 9e14, 0.5} << 1800000000000000.5 << "180000000000000000";
    // 1.2e19 is shown as its twenty digits followed by "00".
    QTest::newRow("each past 64 bits in ten-thousandths")
        << QList<double>{4e18, 4e18, 4e18} << 1.2e19 << "1200000000000000000000";
    // -1e15 + 2e15 + 0.5 is 1000000000000000.5 exactly; the label again drops the half.
    QTest::newRow("negative and positive") << QList<double>{-1e15, 2e15, 0.5} << 1000000000000000.5
                                           << "100000000000000000";
}

void TestComandoConsultar::montosGrandes()
{
    QFETCH(QList<double>, importes);
    QFETCH(double, total);
    QFETCH(QString, texto);
    TempFolder otra;
    BaseComprobantes grande(otra.file(QStringLiteral("grande.db")));
    grande.sembrar();
    for (int i = 0; i < importes.size(); ++i)
        grande.ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Importe = ? WHERE Id = ?"), {importes[i], i + 1});
    const QStringList marzo{"consultar", "--fecha-desde", "01/03/2004"};

    const Salida json = ejecutar(marzo + QStringList{"--formato", "json"} + abrir(grande.path()));
    QCOMPARE(json.estado, 0);
    // The JSON output may span several lines, so they are joined before parsing.
    const QJsonObject totales = QJsonDocument::fromJson(json.lineas.join('\n').toUtf8()).object().value("totales").toObject();
    // The JSON total must equal the double sum exactly, half included.
    QCOMPARE(totales.value("importe").toDouble(), total);

    const Salida lista = ejecutar(marzo + abrir(grande.path()));
    QCOMPARE(lista.estado, 0);
    // The last cell of the last line is the totals amount. Removing the separator leaves the
    // digits to compare.
    QCOMPARE(lista.lineas.last().split('\t').last().remove(VbText::decimalSeparator()), texto);

    const Salida resumen = ejecutar(marzo + QStringList{"--resumen", "--formato", "json"} + abrir(grande.path()));
    QCOMPARE(resumen.estado, 0);
    const QJsonObject o = QJsonDocument::fromJson(resumen.lineas.join('\n').toUtf8()).object();
    // The summary holds the amount under "total" rather than "totales".
    QCOMPARE(o.value("total").toObject().value("importe").toDouble(), total);
}

void TestComandoConsultar::salidaQueNoCabe_data()
{
    QTest::addColumn<QString>("formato");
    // When true, TMPDIR points at the full disk and the output is read back. When false, the
    // output file sits on the full disk.
    QTest::addColumn<bool>("temporal");  // the full disk holds TMPDIR; else it takes the output
    QTest::addColumn<QString>("motivo");
    for (const QString& formato : {QStringLiteral("texto"), QStringLiteral("csv"), QStringLiteral("json")}) {
        QTest::addRow("full TMPDIR, %s", qPrintable(formato)) << formato << true << "archivo temporal";
        QTest::addRow("full disk for the output, %s", qPrintable(formato)) << formato << false << "salida";
    }
}

void TestComandoConsultar::salidaQueNoCabe()
{
    QFETCH(QString, formato);
    QFETCH(bool, temporal);
    QFETCH(QString, motivo);
    // A 64 KiB memory disk. The test is skipped, not failed, when it cannot be mounted.
    MontajeTmpfs disco(64 * 1024);
    if (!disco.montado())
        QSKIP(qPrintable(disco.error()));
    // The filler takes the free space before the program starts.
    QVERIFY(disco.llenar(QStringLiteral("relleno")));
    const QString archivo = disco.path() + QStringLiteral("salida.txt");
    const Salida s = ejecutar(QStringList{"consultar", "--fecha-desde", "01/03/2004", "--formato", formato}
                                  + abrir(m_base->path()),
                              temporal ? disco.path() : QString(), temporal ? QString() : archivo);
    // A write failure ends the run with status 1 and a reason that names which write failed.
    QCOMPARE(s.estado, 1);
    QVERIFY2(s.errores.contains(motivo), qPrintable(s.errores));
    // No document: nothing on the output, or nothing that reached the full disk.
    if (temporal)
        QCOMPARE(s.lineas, QStringList());
    else
        QCOMPARE(QFileInfo(archivo).size(), 0);
}

// Only the text and JSON formats are tried here.
void TestComandoConsultar::lectorQueSeVa_data()
{
    QTest::addColumn<QString>("formato");
    QTest::newRow("texto") << "texto";
    QTest::newRow("json") << "json";
}

void TestComandoConsultar::lectorQueSeVa()
{
    // The reading end of the output pipe is closed before the program starts: every write fails.
    QFETCH(QString, formato);
    // The pipe trick needs python3; without it the test is skipped.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is needed to hand the program a pipe nobody reads");
    // The launcher makes a pipe, closes its reading end and runs the program with the writing end
    // as standard output. It relays the program's stderr and returns its exit code. A death by
    // signal gives a negative return code, which it maps to 100, so a death by SIGPIPE cannot pass
    // as 1.
    const char* const lanzador = "import os, subprocess, sys\n"
                                 "r, w = os.pipe()\n"
                                 "os.close(r)\n"
                                 "p = subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.PIPE)\n"
                                 "sys.stderr.buffer.write(p.stderr)\n"
                                 "sys.exit(p.returncode if p.returncode >= 0 else 100)\n";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), m_carpeta.path());
    p.setProcessEnvironment(env);
    p.start(python, QStringList{"-c", QString::fromLatin1(lanzador), m_programa, "consultar", "--fecha-desde",
                                "01/03/2004", "--formato", formato}
                        + abrir(m_base->path()));
    QVERIFY(p.waitForFinished(120000));
    const QString errores = QString::fromUtf8(p.readAllStandardError());
    // Not ended by SIGPIPE without a word: status 1 and the reason.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(errores.contains(QStringLiteral("no se pudo escribir la salida")), qPrintable(errores));
}

// Runs the tests without a GUI application, since only child processes are started.
QTEST_GUILESS_MAIN(TestComandoConsultar)
#include "tst_comandoconsultar.moc"
