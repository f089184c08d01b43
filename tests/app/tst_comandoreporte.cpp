// "ruvanto reporte" run as a process on a seeded database: the PDF it writes, read
// back as text, its summary line and its exit status.
#include "BaseComprobantes.h"
#include "TempFolder.h"
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

namespace {
// The child process's result; estado stays -1 when the process does not finish within the wait or
// does not exit normally, so it can never match the statuses 0, 1 or 2 that the tests expect.
struct Salida {
    int estado = -1;
    QString salida;
    QString errores;
};

// The report's amounts as the engine writes them on this machine.
QString numero(double valor, int decimales)
{
    // The system locale picks the decimal separator and the digits are fixed, so numero(10.25, 2)
    // gives "10.25" or "10,25" depending on the machine; the expected lines are built with it
    // rather than written as literals.
    return QLocale::system().toString(valor, 'f', decimales);
}
}  // namespace

// initTestCase seeds one database in a temporary folder, and each test runs the built program as a
// separate process against it; fallasDeLaBase builds its own broken copy so the shared database
// stays as seeded.
class TestComandoReporte : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reporteEnPdf_data();
    void reporteEnPdf();
    void fallas_data();
    void fallas();
    void fallasDeLaBase_data();
    void fallasDeLaBase();
    void destinoQueNoEsArchivo_data();
    void destinoQueNoEsArchivo();

private:
    Salida ejecutar(const QStringList& args);
    QStringList parametros() const;
    // The PDF's text from page desde to hasta (0: the last), one entry per line with its
    // blanks collapsed.
    QStringList textoDelPdf(const QString& pdf, int desde = 1, int hasta = 0);

    // Path of the program under test, built from RUVANTO_BIN in initTestCase.
    QString m_programa;
    // Empty when pdftotext is not on PATH; reporteEnPdf then skips instead of failing.
    QString m_pdftotext;
    // Holds the database and the PDFs, and is passed to the program as RUVANTO_HOME.
    TempFolder m_carpeta;
    // Created and seeded in initTestCase, which QTest runs before any test; parametros
    // dereferences it.
    std::unique_ptr<BaseComprobantes> m_base;
};

void TestComandoReporte::initTestCase()
{
    // With RUVANTO_BIN unset the path becomes "/ruvanto", and the QVERIFY2 below stops the whole
    // run with a hint to build the target.
    m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    m_base = std::make_unique<BaseComprobantes>(m_carpeta.file(QStringLiteral("ruvanto.db")));
    // The seeded vouchers plus the company name NOMBRE, which reporteEnPdf expects as the report's
    // first line.
    m_base->sembrar();
    m_base->clave(QStringLiteral("NOMBRE"), QStringLiteral("Distribuidora Sur"));
}

QStringList TestComandoReporte::parametros() const
{
    // The connection settings in the "@Key=value;" form; the password is passed empty, as
    // "@Password=;".
    return {"@Server=sqlite;", "@DbName=" + m_base->path() + ";", "@Usuario=admin;", "@Password=;"};
}

Salida TestComandoReporte::ejecutar(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the test folder as RUVANTO_HOME; the rest of its environment is this
    // process's environment.
    env.insert(QStringLiteral("RUVANTO_HOME"), m_carpeta.path());
    p.setProcessEnvironment(env);
    p.start(m_programa, args);
    Salida s;
    // Two minutes at most; on timeout s is returned with estado -1 and empty outputs.
    if (!p.waitForFinished(120000))
        return s;
    // The exit code is only used after a normal exit; a crash is reported as -1.
    s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.salida = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

QStringList TestComandoReporte::textoDelPdf(const QString& pdf, int desde, int hasta)
{
    QProcess p;
    // -layout keeps each table row on one line of text; -f is the first page and -l the last, so
    // with hasta 0 no -l is passed and pdftotext reads to the end.
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(desde)};
    if (hasta > 0)
        args << QStringLiteral("-l") << QString::number(hasta);
    // The output file "-" makes pdftotext write the text to standard output.
    p.start(m_pdftotext, args + QStringList{pdf, QStringLiteral("-")});
    // A failure becomes a single marked line with pdftotext's error text, so the comparisons that
    // follow fail and show that message.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed> ") + QString::fromUtf8(p.readAllStandardError())};
    QStringList lineas;
    for (const QString& linea : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Blank lines are dropped and runs of spaces collapsed, e.g. "Total     3   10" becomes
        // "Total 3 10", so column widths do not matter.
        if (!linea.trimmed().isEmpty())
            lineas << linea.simplified();
    }
    return lineas;
}

void TestComandoReporte::reporteEnPdf_data()
{
    QTest::addColumn<QStringList>("filtros");
    QTest::addColumn<QStringList>("comprobantes");  // in the report's order: by seller, then date
    QTest::addColumn<QStringList>("subtotales");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("resumen");  // the summary page's table: a line per seller, then the total
    // Left out by every row: 4 (February), 5 and 7 (delivered), 6 (type FP).
    QTest::newRow("one seller, one type")
        << QStringList{"--fecha-desde", "01/03/2004", "--fecha-hasta", "31/03/2004", "--vendedor-desde", "1",
                       "--vendedor-hasta", "1", "--tipos", "FA", "--titulo", "Repartos de marzo"}
        << QStringList{"0001-00000001"}
        << QStringList{"Subtotal vendedor 1 (1 comprobantes) 2 " + numero(10.25, 2) + " " + numero(0.125, 3) + " "
                       + numero(100.5, 2)}
        << "Repartos de marzo"
        << QStringList{"1 1 6 " + numero(10.25, 2) + " " + numero(100.5, 2) + " 0 0 0 1",
                       "Total 1 6 " + numero(10.25, 2) + " " + numero(100.5, 2) + " 0 0 0 1"};
    // Without --titulo the report's second line is expected to be "Ruvanto". With no seller
    // filter, seller 2 shows up with voucher 3, whose figures are zero. Kilos appear on the
    // summary page with only the decimals they need: 12.5 with one, 10.25 with two.
    QTest::newRow("both sellers, two types, the window's title")
        << QStringList{"--fecha-desde", "01/03/2004", "--fecha-hasta", "31/03/2004", "--tipos", "FA,RE"}
        << QStringList{"0001-00000001", "0001-00000002", "0001-00000003"}
        << QStringList{"Subtotal vendedor 1 (2 comprobantes) 3 " + numero(12.5, 2) + " " + numero(0.625, 3) + " "
                           + numero(150.5, 2),
                       "Subtotal vendedor 2 (1 comprobantes) 0 " + numero(0, 2) + " " + numero(0, 3) + " "
                           + numero(0, 2)}
        << "Ruvanto"
        << QStringList{"1 2 10 " + numero(12.5, 1) + " " + numero(150.5, 2) + " 0 0 0 2",
                       "2 1 0 0 " + numero(0, 2) + " 0 0 0 1",
                       "Total 3 10 " + numero(12.5, 1) + " " + numero(150.5, 2) + " 0 0 0 3"};
}

void TestComandoReporte::reporteEnPdf()
{
    QFETCH(QStringList, filtros);
    QFETCH(QStringList, comprobantes);
    QFETCH(QStringList, subtotales);
    QFETCH(QString, titulo);
    QFETCH(QStringList, resumen);
    // Skipped rather than failed, since the PDF cannot be read back without pdftotext.
    if (m_pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pdf = m_carpeta.file(QStringLiteral("reporte.pdf"));
    // Clears a previous row's PDF, so a run that writes nothing cannot pass on an old file.
    QFile::remove(pdf);

    // The connection parameters come after the filters here and before them in fallas, so the
    // program is run with both orders.
    const Salida s = ejecutar(QStringList{"reporte", "--pdf", pdf} + filtros + parametros());
    QVERIFY2(s.estado == 0, qPrintable(s.errores));
    // The summary page, then the report's one page.
    QCOMPARE(s.salida, QStringLiteral("Reporte QUVA_01: %1 comprobantes, 2 páginas -> %2\n")
                           .arg(comprobantes.size())
                           .arg(QDir::toNativeSeparators(pdf)));

    // The summary page: its title, the waits counted to today, the figures per seller and
    // the charts' titles. The fixture's vouchers are of 2004: all of them wait more than 7 days.
    const QStringList portada = textoDelPdf(pdf, 1, 1);
    // Reads the summary page line by line: title, today's date line, column headers, then the
    // table from the fourth line.
    QCOMPARE(portada.value(0), QStringLiteral("Resumen de Comprobantes Pendientes"));
    // Built from today's date at run time, since the waits are counted up to the day of the run.
    QCOMPARE(portada.value(1),
             QStringLiteral("Días de espera contados al ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(portada.value(2),
             QStringLiteral("Vendedor Comprobantes Bultos Kilos Importe 0-1 días 2-3 días 4-7 días Más de 7 días"));
    // Summary row "1 1 6 10.25 100.50 0 0 0 1" reads, following the header: seller 1, 1 voucher, 6
    // packages, the kilos, the amount, then the voucher counts for the waits 0-1, 2-3, 4-7 and
    // more than 7 days.
    QCOMPARE(portada.mid(3, resumen.size()), resumen);
    // The chart title may be on any line of the page, so the whole text is searched.
    QVERIFY2(portada.join('\n').contains(QStringLiteral("Importe pendiente por vendedor")), qPrintable(portada.join('\n')));

    // From page 2 to the last page: the report itself.
    const QStringList lineas = textoDelPdf(pdf, 2);
    QStringList hallados;
    // A voucher number is four digits, a dash and eight digits; \b keeps longer runs of digits
    // from matching. Matches are gathered in reading order, so the comparison also checks the
    // report's order.
    static const QRegularExpression numeroCpte(QStringLiteral("\\b\\d{4}-\\d{8}\\b"));
    for (const QString& linea : lineas) {
        for (const QRegularExpressionMatch& m : numeroCpte.globalMatch(linea))
            hallados << m.captured();
    }
    QCOMPARE(hallados, comprobantes);
    // Each subtotal must equal a whole line once blanks are collapsed.
    for (const QString& subtotal : subtotales)
        QVERIFY2(lineas.contains(subtotal), qPrintable(subtotal + "\n" + lineas.join('\n')));
    const QString total = QStringLiteral("Total general (%1 comprobantes)").arg(comprobantes.size());
    // Only the start is compared, since the total line carries figures after the count.
    QVERIFY2(std::any_of(lineas.cbegin(), lineas.cend(), [&](const QString& l) { return l.startsWith(total); }),
             qPrintable(lineas.join('\n')));
    QCOMPARE(lineas.value(0), QStringLiteral("Distribuidora Sur"));
    QCOMPARE(lineas.value(1), titulo);
    // Both rows expect only the date range on this line, even the one that also filters sellers
    // and types.
    QCOMPARE(lineas.value(2), QStringLiteral("Ordenado por: Fecha: 01/03/2004-31/03/2004"));
}

void TestComandoReporte::fallas_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("motivo");
    const QString pdf = m_carpeta.file(QStringLiteral("falla.pdf"));
    // Status 2 marks a bad command line and 1 a failure while running; motivo is a piece of text
    // that must appear in the error output.
    QTest::newRow("no --pdf") << QStringList{"--fecha-desde", "01/03/2004"} << 2 << "--pdf";
    // --pdf is the last argument, so it has no file name after it.
    QTest::newRow("--pdf without its file") << QStringList{"--tipos", "FA", "--pdf"} << 2 << "--pdf";
    QTest::newRow("unknown voucher type") << QStringList{"--pdf", pdf, "--tipos", "ZZ"} << 2 << "ZZ";
    // The parent folders do not exist, so the command line is valid and the run is expected to
    // fail with status 1.
    QTest::newRow("a folder that does not exist")
        << QStringList{"--pdf", m_carpeta.file(QStringLiteral("no/existe/falla.pdf")), "--fecha-desde", "01/03/2004"}
        << 1 << "falla.pdf";
}

void TestComandoReporte::fallas()
{
    QFETCH(QStringList, args);
    QFETCH(int, estado);
    QFETCH(QString, motivo);
    const Salida s = ejecutar(QStringList{"reporte"} + parametros() + args);
    QCOMPARE(s.estado, estado);
    QVERIFY2(s.errores.contains(motivo), qPrintable(s.errores));
    // A failed run must not print the summary line.
    QVERIFY2(!s.salida.contains(QStringLiteral("Reporte QUVA_01")), qPrintable(s.salida));
    // No falla.pdf may be left in the test folder.
    QVERIFY(!QFile::exists(m_carpeta.file(QStringLiteral("falla.pdf"))));
}

void TestComandoReporte::fallasDeLaBase_data()
{
    QTest::addColumn<QString>("romper");  // a statement run on a copy of the seeded base
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("motivo");
    // Sets the configured decimal count to a negative number.
    const QString decimalesNegativos
        = QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '-5' WHERE Clave = 'CantidadDecimales'");
    // The summary page would count no packages above a full list.
    // The table stays (a missing one stops the start), without the column the packages come from.
    QTest::newRow("lines table unreadable")
        << "ALTER TABLE V_mv_CpteInsumos RENAME COLUMN Cantidad TO Cant" << "01/03/2004" << "Cantidad";
    QTest::newRow("negative decimals") << decimalesNegativos << "01/03/2004" << "no válid";
    // Dated after every voucher, so nothing is pending; the bad decimal count must still stop the
    // run.
    QTest::newRow("negative decimals, nothing pending") << decimalesNegativos << "01/01/2030" << "no válid";
}

void TestComandoReporte::fallasDeLaBase()
{
    QFETCH(QString, romper);
    QFETCH(QString, desde);
    QFETCH(QString, motivo);
    // Its own folder and database, so breaking the tables leaves the shared one as seeded.
    TempFolder otra;
    BaseComprobantes rota(otra.file(QStringLiteral("rota.db")));
    rota.sembrar();
    rota.ejecutar(romper);
    const QString pdf = otra.file(QStringLiteral("reporte.pdf"));
    // The parameters are written out here because parametros() names the shared database.
    const Salida s = ejecutar({"reporte", "--pdf", pdf, "--fecha-desde", desde, "@Server=sqlite;",
                               "@DbName=" + rota.path() + ";", "@Usuario=admin;", "@Password=;"});
    QCOMPARE(s.estado, 1);
    QVERIFY2(s.errores.contains(motivo, Qt::CaseInsensitive), qPrintable(s.errores));
    QVERIFY2(s.errores.contains(QStringLiteral("no se escribe el reporte")), qPrintable(s.errores));
    QVERIFY2(!s.salida.contains(QStringLiteral("Reporte QUVA_01")), qPrintable(s.salida));
    // The PDF must not exist after a failed run.
    QVERIFY(!QFile::exists(pdf));
}

void TestComandoReporte::destinoQueNoEsArchivo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("carpeta");
    QTest::newRow("link to a file: written through") << QStringLiteral("enlace");
}

void TestComandoReporte::destinoQueNoEsArchivo()
{
    QFETCH(QString, tipo);
    // Gives destino-fifo, destino-carpeta or destino-enlace inside the test folder.
    const QString destino = m_carpeta.file(QStringLiteral("destino-") + tipo);
    const QString real = m_carpeta.file(QStringLiteral("real.pdf"));
    if (tipo == QLatin1String("fifo")) {
        // A FIFO readable and writable by its owner only; opening it for writing would block until
        // a reader appeared, so this row also relies on the program refusing it.
        QCOMPARE(::mkfifo(QFile::encodeName(destino).constData(), 0600), 0);
    } else if (tipo == QLatin1String("carpeta")) {
        QVERIFY(QDir().mkpath(destino));
    } else {
        // real.pdf is made with the content "viejo" and destino is a symbolic link to it.
        QFile f(real);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("viejo");
        f.close();
        QVERIFY(QFile::link(real, destino));
    }
    const Salida s = ejecutar(QStringList{"reporte", "--pdf", destino, "--fecha-desde", "01/03/2004"} + parametros());
    // lstat looks at destino itself, not at what a link points to.
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(destino).constData(), &st), 0);
    if (tipo == QLatin1String("enlace")) {
        QVERIFY2(s.estado == 0, qPrintable(s.errores));
        // The link must still be a link, and its target must now start with "%PDF".
        QVERIFY(S_ISLNK(st.st_mode));
        QFile f(real);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5).startsWith("%PDF"));
        return;
    }
    // Refused with a clear message, and left as it was.
    QCOMPARE(s.estado, 1);
    QVERIFY2(s.errores.contains(QStringLiteral("no se reemplaza")), qPrintable(s.errores));
    QVERIFY(tipo == QLatin1String("fifo") ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    // No hidden file whose name starts with ".destino" may be left in the folder after a refusal.
    QCOMPARE(QDir(m_carpeta.path()).entryList({QStringLiteral(".destino*")}, QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestComandoReporte)
#include "tst_comandoreporte.moc"
