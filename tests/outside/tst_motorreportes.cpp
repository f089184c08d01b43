// The pending deliveries report built end to end on a small SQLite database, its
// definition file, the order and grouping of its rows, and how it fails.
#include "AppError.h"
#include "Connection.h"
#include "Formula.h"
#include "MotorReportes.h"
#include "ReporteDatos.h"
#include "ReporteDefinicion.h"
#include "ReporteErrores.h"
#include "ReporteOrden.h"
#include "TempFolder.h"
#include <QFile>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
// The DSN passed to every run holds a password; the tests check that its text never reaches the
// PDF or an error message.
const QString kDsn = QStringLiteral("DSN=ventas; UID=ana; PWD=secreto-de-ana");

// Its fields are borrowed C strings, so the arrays they point into must stay alive until sembrar
// has run.
struct Comprobante {
    const char* tc;
    const char* numero;
    const char* fecha;
    const char* vendedor;
    // importe, bl, kg and m3 are written with 2, 2, 3 and 4 decimals, matching the column types.
    double importe, kg, bl, m3;
    const char* entrega;  // nullptr: pending
};

// Selected by the filters of the main test: March 2004, sellers 1 to 2, types FA and RE, pending.
// Amounts stay below 1000 so that no thousands separator splits a number in the extracted text.
const Comprobante kComprobantes[] = {
    {"FA", "0001-00000101", "2004-03-05", "   1", 150.50, 12.5, 3, 0.125, nullptr},
    {"RE", "0001-00000102", "2004-03-02", "   1", 49.50, 7.5, 2, 0.075, nullptr},
    {"FA", "0001-00000103", "2004-03-10", "   2", 700, 100, 10, 1.5, nullptr},
    {"FA", "0001-00000104", "2004-03-11", "   1", 80, 1, 1, 0.01, "2004-03-12 10:00:00"},  // delivered
    {"NC", "0001-00000105", "2004-03-12", "   2", 20, 1, 1, 0.01, nullptr},                // other type
    {"FA", "0001-00000106", "2004-04-01", "   1", 30, 1, 1, 0.01, nullptr},                // April
    {"FA", "0001-00000107", "2004-03-15", "  10", 40, 1, 1, 0.01, nullptr},                // seller 10
};

// Uses the system locale, so expected numbers carry the same decimal separator as the printed
// report.
QString numero(double v, int decimales) { return QLocale::system().toString(v, 'f', decimales); }

QString pdfATexto(const QString& pdf)
{
    QProcess p;
    // -layout keeps each report line on one text line, and "-" sends the text to standard output.
    // A failure, or a run longer than 60 seconds, gives an empty string, which callers check.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The output line that holds the text, its words separated by blanks.
QStringList lineaCon(const QString& texto, const QString& buscado)
{
    // Returns the first line containing the text, split on runs of whitespace; an empty list when
    // no line matches.
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (const QString& l : lineas) {
        if (l.contains(buscado))
            return l.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    return {};
}
}  // namespace

class TstMotorReportes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pdfConLosComprobantesElegidos();
    void pdfDeVariasPaginas();
    void ordenDeLasFilas_data();
    void ordenDeLasFilas();
    void fallasLleganAlLlamador_data();
    void fallasLleganAlLlamador();
    void pdfQueNoSePuedeEscribirNoPisaElAnterior();
    void definicionEnviadaSeInstalaSinPisarLaEditada();
    void definicionMalEscrita_data();
    void definicionMalEscrita();
    void vistaPreviaDelReporte();

private:
    void sembrar(const QList<Comprobante>& comprobantes);
    QString correr(const QStringList& orden, const QString& seleccion, const QString& nombre = QStringLiteral("QUVA_01"));
    QString formulaDeMarzo();

    std::unique_ptr<TempFolder> m_carpeta;
    std::unique_ptr<Connection> m_cnn;
};

void TstMotorReportes::init()
{
    // Each test function gets a fresh folder holding the database, the report definitions and the
    // PDF.
    m_carpeta = std::make_unique<TempFolder>();
    QFile vacia(m_carpeta->file("ventas.db"));  // an empty file is an empty SQLite database
    QVERIFY(vacia.open(QIODevice::WriteOnly));
    vacia.close();
    m_cnn = std::make_unique<Connection>();
    m_cnn->open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=;Pwd=;").arg(m_carpeta->file("ventas.db")));
    // Holds every column the definition and the formulas name.
    m_cnn->execute(QStringLiteral(
        "CREATE TABLE V_MV_CPTE (Id INTEGER PRIMARY KEY, Tc VARCHAR(4), IdComprobante VARCHAR(13), Fecha DATE,"
        " Cuenta VARCHAR(15), Nombre VARCHAR(60), Domicilio VARCHAR(60), Localidad VARCHAR(60), IdVendedor VARCHAR(4),"
        " Importe DECIMAL(18,2), Kg DECIMAL(18,3), BL DECIMAL(18,2), M3 DECIMAL(18,4), FechaEntrega DATETIME)"));
    MotorReportes& motor = MotorReportes::instance();
    // Beyond setting the folder, this installs the shipped definitions there;
    // definicionEnviadaSeInstalaSinPisarLaEditada expects QUVA_01.rpt to exist right after init.
    motor.CarpetaReportes(m_carpeta->path());
    motor.setConexion(m_cnn.get());
    motor.setDestinoPdf(m_carpeta->file("reporte.pdf"));
    // No preview by default; only vistaPreviaDelReporte sets one.
    motor.setVistaPrevia({});
}

void TstMotorReportes::cleanup()
{
    // The engine is released before the connection it was given is destroyed, and the folder goes
    // last because both use files inside it.
    MotorReportes::release();
    m_cnn.reset();
    m_carpeta.reset();
}

void TstMotorReportes::sembrar(const QList<Comprobante>& comprobantes)
{
    // Ids start at 1 and also build the Cuenta, Nombre and Domicilio texts, such as 'C1' and
    // 'Cliente 1'.
    int id = 0;
    for (const Comprobante& c : comprobantes) {
        ++id;
        // Values are pasted into the SQL text. QString::arg with a double uses '.' whatever the
        // locale, so 150.5 is written as 150.50. A null entrega becomes SQL NULL, the pending
        // state.
        m_cnn->execute(QStringLiteral("INSERT INTO V_MV_CPTE VALUES (%1, '%2', '%3', '%4', 'C%1', 'Cliente %1',"
                                      " 'Calle %1', 'Villa Sur', '%5', %6, %7, %8, %9, %10)")
                           .arg(id)
                           .arg(QLatin1String(c.tc), QLatin1String(c.numero), QLatin1String(c.fecha),
                                QLatin1String(c.vendedor))
                           .arg(c.importe, 0, 'f', 2)
                           .arg(c.kg, 0, 'f', 3)
                           .arg(c.bl, 0, 'f', 2)
                           .arg(c.m3, 0, 'f', 4)
                           .arg(c.entrega ? QStringLiteral("'%1'").arg(QLatin1String(c.entrega)) : QStringLiteral("NULL")));
    }
}

// The filters the window hands for March 2004, sellers 1 to 2, types FA and RE.
QString TstMotorReportes::formulaDeMarzo()
{
    // Three entries, with index 0 left default-constructed, matching the window's layout.
    QList<ReporteFiltro> filtros(3);
    filtros[1] = {QStringLiteral("01/03/2004"), QStringLiteral("31/03/2004"), QStringLiteral("{V_MV_CPTE.Fecha}"), 7, {}};
    filtros[2] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("{V_MV_CPTE.IdVendedor}"), 129, {}};
    QString formula;
    MotorReportes::instance().ArmarFormula(filtros, formula);
    // The types clause is appended by hand, because ArmarFormula builds only the range clauses.
    return formula + QStringLiteral(" and ({V_MV_Cpte.TC} in ('FA,RE'))");
}

QString TstMotorReportes::correr(const QStringList& orden, const QString& seleccion, const QString& nombre)
{
    // The three texts are name = 'value' parameters for the report; the remaining formula slots
    // are null strings.
    MotorReportes::instance().EjecutarReporte(nombre, orden, seleccion, kDsn,
                                              QStringLiteral("NombreEmpresa = 'Distribuidora O'Higgins'"),
                                              QStringLiteral("Ordenado = ' Fecha: 01/03/2004-31/03/2004  '"),
                                              QStringLiteral("TituloParametro = 'Entregas pendientes de marzo'"),
                                              QString(), QString(), QString(), QString(), QString());
    // The text is read from the PDF path set in init; if the run throws, nothing is read.
    return pdfATexto(m_carpeta->file("reporte.pdf"));
}

void TstMotorReportes::pdfConLosComprobantesElegidos()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // All seven vouchers are loaded, and only 101, 102 and 103 pass. 104 is delivered, 105 is NC,
    // 106 is in April and 107 belongs to seller 10.
    sembrar(QList<Comprobante>(std::begin(kComprobantes), std::end(kComprobantes)));
    // The date is also taken before the run, so a run that crosses midnight still matches one of
    // the two days.
    const QDate antes = QDate::currentDate();
    const QString texto = correr({QStringLiteral("+ {V_MV_CPTE.Fecha}")}, formulaDeMarzo());
    QVERIFY2(!texto.isEmpty(), "no PDF text");

    // Exactly the selected vouchers, seller 1 by date, then seller 2.
    const QRegularExpression numeros(QStringLiteral("0001-\\d{8}"));
    QStringList vistos;
    for (auto it = numeros.globalMatch(texto); it.hasNext();)
        vistos << it.next().captured();
    // In seller 1, 102 (2 March) comes before 101 (5 March), and seller 2's 103 follows in its own
    // group.
    QCOMPARE(vistos, (QStringList{"0001-00000102", "0001-00000101", "0001-00000103"}));
    QCOMPARE(MotorReportes::instance().ultimoReporte().filas, 3);
    QCOMPARE(MotorReportes::instance().ultimoReporte().pdf, m_carpeta->file("reporte.pdf"));

    // Group titles and subtotals of packages, kilograms, cubic metres and amount.
    QVERIFY(texto.indexOf(QStringLiteral("Vendedor: 1")) < texto.indexOf(QStringLiteral("0001-00000102")));
    QVERIFY(texto.indexOf(QStringLiteral("Vendedor: 2")) > texto.indexOf(QStringLiteral("0001-00000101")));
    const QStringList sub1 = lineaCon(texto, QStringLiteral("Subtotal vendedor 1 "));
    // The last four words are packages, kilograms, cubic metres and amount. For seller 1 that is
    // 3+2=5, 12.5+7.5=20, 0.125+0.075=0.2 and 150.50+49.50=200.
    QCOMPARE(sub1.mid(sub1.size() - 4), (QStringList{"5", numero(20, 2), numero(0.2, 3), numero(200, 2)}));
    QVERIFY2(sub1.join(' ').contains(QStringLiteral("(2 comprobantes)")), qPrintable(sub1.join(' ')));
    const QStringList sub2 = lineaCon(texto, QStringLiteral("Subtotal vendedor 2 "));
    // Seller 2 alone has 10, 100, 1.5 and 700, so the grand total is 15, 120, 1.7 and 900.
    QCOMPARE(sub2.mid(sub2.size() - 4), (QStringList{"10", numero(100, 2), numero(1.5, 3), numero(700, 2)}));
    const QStringList total = lineaCon(texto, QStringLiteral("Total general"));
    QCOMPARE(total.mid(total.size() - 4), (QStringList{"15", numero(120, 2), numero(1.7, 3), numero(900, 2)}));
    QVERIFY(total.join(' ').contains(QStringLiteral("(3 comprobantes)")));

    // Header and footer.
    QVERIFY(texto.contains(QStringLiteral("Distribuidora O'Higgins")));
    QVERIFY(texto.contains(QStringLiteral("Entregas pendientes de marzo")));
    QVERIFY(texto.contains(QStringLiteral("Ordenado por: Fecha: 01/03/2004-31/03/2004")));
    QVERIFY(texto.contains(QStringLiteral("Página 1 de 1")));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QVERIFY(texto.contains(QStringLiteral("Impreso el ") + hoy)
            || texto.contains(QStringLiteral("Impreso el ") + antes.toString(QStringLiteral("dd/MM/yyyy"))));
    // The DSN password must not appear anywhere in the printed text.
    QVERIFY(!texto.contains(QStringLiteral("secreto")));
}

void TstMotorReportes::pdfDeVariasPaginas()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QList<QByteArray> numeros;
    QList<Comprobante> muchos;
    // 90 rows dated the same day: the first 60 for seller 1 and the other 30 for seller 2,
    // numbered 0002-00000000 to 0002-00000089 so that each one can be counted.
    for (int i = 0; i < 90; ++i) {
        numeros << QStringLiteral("0002-%1").arg(i, 8, 10, QLatin1Char('0')).toLatin1();
        muchos.append({"FA", nullptr, "2004-03-01", i < 60 ? "   1" : "   2", 1, 1, 1, 1, nullptr});
    }
    // Comprobante only keeps pointers into numeros, so the pointers are taken only after numeros
    // is complete.
    for (int i = 0; i < muchos.size(); ++i)
        muchos[i].numero = numeros.at(i).constData();
    sembrar(muchos);
    // An empty selection keeps all 90 rows.
    const QString texto = correr({QStringLiteral("+ {V_MV_CPTE.IdComprobante}")}, QString());

    const int paginas = MotorReportes::instance().ultimoReporte().paginas;
    // Each page must show "Página p de n". The total count of "Página " must equal the page count,
    // so no page shows it twice.
    QVERIFY2(paginas > 1, "90 rows fit on one page");
    for (int p = 1; p <= paginas; ++p)
        QVERIFY(texto.contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas)));
    QCOMPARE(texto.count(QStringLiteral("Página ")), paginas);
    for (const QByteArray& n : numeros)
        QCOMPARE(texto.count(QString::fromLatin1(n)), 1);
    // The column titles head every page.
    QCOMPARE(texto.count(QStringLiteral("Nº Comprobante")), paginas);
    // Seller 1's rows go on to page 2, which names the seller again.
    QCOMPARE(texto.count(QStringLiteral("Vendedor: 1 (continuación)")), 1);
    // The grand total line must carry the row count, 90.
    QVERIFY(lineaCon(texto, QStringLiteral("Total general")).contains(QStringLiteral("90")));
}

void TstMotorReportes::ordenDeLasFilas_data()
{
    QTest::addColumn<QStringList>("orden");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("rising date within each seller")
        << QStringList{"+ {V_MV_CPTE.Fecha}"}
        << QStringList{"0001-00000102", "0001-00000101", "0001-00000104", "0001-00000106", "0001-00000103", "0001-00000105", "0001-00000107"};
    // Falling date within seller 1: 106 (1 April), 104 (11 March), 101 (5 March), 102 (2 March).
    QTest::newRow("falling date within each seller")
        << QStringList{"- {V_MV_CPTE.Fecha}"}
        << QStringList{"0001-00000106", "0001-00000104", "0001-00000101", "0001-00000102", "0001-00000105", "0001-00000103", "0001-00000107"};
    // Entries may differ in case and have blanks around the sign, and empty entries are ignored.
    // Within seller 1, FA rows come first by falling amount (150.50, 80, 30), then RE.
    QTest::newRow("type, then falling amount")
        << QStringList{"+{v_mv_cpte.tc}", "  -  {V_MV_CPTE.Importe}", ""}
        << QStringList{"0001-00000101", "0001-00000104", "0001-00000106", "0001-00000102", "0001-00000103", "0001-00000105", "0001-00000107"};
    // With no sort list, each seller's rows keep the order in which they were given.
    QTest::newRow("no sort list keeps the source order")
        << QStringList{}
        << QStringList{"0001-00000101", "0001-00000102", "0001-00000104", "0001-00000106", "0001-00000103", "0001-00000105", "0001-00000107"};
}

void TstMotorReportes::ordenDeLasFilas()
{
    QFETCH(QStringList, orden);
    QFETCH(QStringList, esperado);
    // Builds the grouped data straight from in-memory rows, using the definition init installed,
    // with no database or PDF involved.
    const ReporteDefinicion def = ReporteDefinicion::cargar(m_carpeta->path(), QStringLiteral("QUVA_01"));
    const QStringList columnas = {"Tc", "IdComprobante", "Fecha", "IdVendedor", "Importe", "Kg", "BL", "M3",
                                  "Cuenta", "Nombre", "Domicilio", "Localidad"};
    QList<ReporteDatos::Fila> filas;
    for (const Comprobante& c : kComprobantes)
        filas.append({c.tc, c.numero, QDate::fromString(c.fecha, Qt::ISODate), c.vendedor, c.importe, c.kg, c.bl, c.m3,
                      "C", "N", "D", "L"});
    // An empty formula selects every row, so delivered and other-type vouchers are grouped too.
    Formula todas{QString()};
    ReporteOrden ordenes(orden);
    const ReporteDatos datos = ReporteDatos::armar(def, columnas, filas, todas, ordenes);

    QStringList vistos;
    // Rows are read group by group. The groups follow seller order 1, 2, 10, and the sort applies
    // within each group.
    for (const auto& g : datos.grupos) {
        for (const auto& f : g.filas)
            vistos << f.at(1).toString();
    }
    QCOMPARE(vistos, esperado);
    // Seller 1 holds 101, 102, 104 and 106; seller 2 holds 103 and 105; seller 10 holds 107.
    QCOMPARE(datos.grupos.size(), 3);
    QCOMPARE(datos.grupos.at(0).filas.size(), 4);
    QCOMPARE(datos.grupos.at(0).sumas.at(7), 3 + 2 + 1 + 1.0);  // Bultos of seller 1
    QCOMPARE(datos.totales.at(10), 150.5 + 49.5 + 700 + 80 + 20 + 30 + 40);
}

void TstMotorReportes::fallasLleganAlLlamador_data()
{
    QTest::addColumn<QString>("reporte");
    QTest::addColumn<QStringList>("orden");
    QTest::addColumn<QString>("seleccion");
    QTest::addColumn<bool>("conConexion");
    QTest::addColumn<long>("numero");
    QTest::addColumn<QString>("mencion");
    const QStringList porFecha{"+ {V_MV_CPTE.Fecha}"};
    // Rows with numero 0 skip the number check and rely only on the mention.
    QTest::newRow("missing definition") << "QUVA_99" << porFecha << "" << true << ErrNum::FileNotFound << "QUVA_99";
    QTest::newRow("formula that does not parse")
        << "QUVA_01" << porFecha << "{V_MV_CPTE.Tc} in ('FA,RE'" << true << ErrReporte::Formula << "posición 27";
    QTest::newRow("formula naming an unknown column")
        << "QUVA_01" << porFecha << "{V_MV_CPTE.Zona} = 'N'" << true << ErrReporte::Formula << "Zona";
    // A sort entry without "+" or "-" is a formula error that quotes the entry.
    QTest::newRow("sort entry without its sign")
        << "QUVA_01" << QStringList{"{V_MV_CPTE.Fecha}"} << "" << true << ErrReporte::Formula << "{V_MV_CPTE.Fecha}";
    QTest::newRow("no connection") << "QUVA_01" << porFecha << "" << false << ErrReporte::Conexion << "conexión";
    QTest::newRow("statement refused by the database")
        << "ROTO" << porFecha << "" << true << 0L << "NO_EXISTE";
}

void TstMotorReportes::fallasLleganAlLlamador()
{
    QFETCH(QString, reporte);
    QFETCH(QStringList, orden);
    QFETCH(QString, seleccion);
    QFETCH(bool, conConexion);
    QFETCH(long, numero);
    QFETCH(QString, mencion);
    // One row is seeded, so each failure comes from the case under test and not from an empty
    // table.
    sembrar({kComprobantes[0]});
    QFile roto(m_carpeta->file("ROTO.rpt"));
    QVERIFY(roto.open(QIODevice::WriteOnly));
    // ROTO.rpt is a valid definition whose source queries a table the database lacks, so the
    // failure comes from the database during the run.
    roto.write("[Reporte]\nVista = V_MV_CPTE\nOrigen = SELECT * FROM NO_EXISTE\n[Columnas]\nTC | Tc | 4 | texto\n"
               "[Grupo]\nCampo = IdVendedor\n");
    roto.close();
    if (!conConexion)
        MotorReportes::instance().setConexion(nullptr);
    try {
        correr(orden, seleccion, reporte);
        QFAIL("the report ran");
    } catch (const AppError& e) {
        if (numero != 0)
            QCOMPARE(e.number, numero);
        QVERIFY2(e.description.contains(mencion), qPrintable(e.description));
        QVERIFY(!e.description.contains(QStringLiteral("secreto")));
    }
    // No failing run may leave a reporte.pdf behind.
    QVERIFY(!QFile::exists(m_carpeta->file("reporte.pdf")));
}

void TstMotorReportes::pdfQueNoSePuedeEscribirNoPisaElAnterior()
{
    sembrar({kComprobantes[0]});
    // A destination inside folders that do not exist cannot be written, so the run must throw.
    MotorReportes::instance().setDestinoPdf(m_carpeta->file("no/existe/reporte.pdf"));
    QVERIFY_THROWS_EXCEPTION(AppError, correr({}, QString()));

    // A report that fails leaves the PDF of the last one as it was.
    MotorReportes::instance().setDestinoPdf(m_carpeta->file("reporte.pdf"));
    correr({}, QString());
    QFile pdf(m_carpeta->file("reporte.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray antes = pdf.readAll();
    pdf.close();
    QVERIFY(antes.startsWith("%PDF"));
    // A formula with nothing after "=" fails, and the earlier PDF must keep its bytes.
    QVERIFY_THROWS_EXCEPTION(AppError, correr({}, QStringLiteral("{V_MV_CPTE.Tc} =")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.readAll(), antes);
}

void TstMotorReportes::definicionEnviadaSeInstalaSinPisarLaEditada()
{
    const QString instalada = m_carpeta->file("QUVA_01.rpt");
    // init installed the shipped definition from the :/reportes resource, writable by its owner.
    QVERIFY(QFile::exists(instalada));
    QVERIFY(QFile::permissions(instalada) & QFileDevice::WriteOwner);
    QFile enviada(QStringLiteral(":/reportes/QUVA_01.rpt"));
    QVERIFY(enviada.open(QIODevice::ReadOnly));
    QFile archivo(instalada);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QCOMPARE(archivo.readAll(), enviada.readAll());
    archivo.close();

    // The user's edit survives the next start; a deleted file comes back when the report runs.
    QVERIFY(archivo.open(QIODevice::Append));
    archivo.write("# editado\n");
    archivo.close();
    // Setting the folder again, as the next start does, must keep the edited file and not copy the
    // shipped one over it.
    MotorReportes::instance().CarpetaReportes(m_carpeta->path());
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QVERIFY(archivo.readAll().endsWith("# editado\n"));
    archivo.close();
    // Once the file is deleted, running the report must install it again and still report the one
    // seeded row.
    QVERIFY(QFile::remove(instalada));
    sembrar({kComprobantes[0]});
    correr({}, QString());
    QVERIFY(QFile::exists(instalada));
    QCOMPARE(MotorReportes::instance().ultimoReporte().filas, 1);
}

void TstMotorReportes::definicionMalEscrita_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mencion");
    const QString base = QStringLiteral("[Reporte]\nVista = V\nOrigen = SELECT 1\n[Grupo]\nCampo = A\n[Columnas]\n");
    QTest::newRow("unknown section") << base + "A | A | 5 | texto\n[Otra]\n" << "línea 8";
    QTest::newRow("unknown format") << base + "A | A | 5 | moneda\n" << "línea 7";
    QTest::newRow("summed text column") << base + "A | A | 5 | texto | suma\n" << "línea 7";
    QTest::newRow("width not a number") << base + "A | A | ancho | texto\n" << "línea 7";
    QTest::newRow("unknown special field")
        << base + "A | A | 5 | texto\n[Pie]\nLinea = {#Hoja}\n" << "línea 9";
    QTest::newRow("column field in the page header")
        << base + "A | A | 5 | texto\n[Encabezado]\nLinea = {Tc}\n" << "línea 9";
    // base alone has no column entries. The last row has columns but no Origen key.
    QTest::newRow("no columns") << base << "no hay columnas";
    QTest::newRow("no source") << "[Reporte]\nVista = V\n[Grupo]\nCampo = A\n[Columnas]\nA | A | 5 | texto\n" << "Origen";
}

void TstMotorReportes::definicionMalEscrita()
{
    QFETCH(QString, texto);
    QFETCH(QString, mencion);
    try {
        // Every message must quote the name given here, PRUEBA, together with the problem.
        ReporteDefinicion::analizar(texto, QStringLiteral("PRUEBA"));
        QFAIL("the definition was accepted");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrReporte::Definicion);
        QVERIFY2(e.description.contains(mencion) && e.description.contains(QStringLiteral("PRUEBA")),
                 qPrintable(e.description));
    }
}

void TstMotorReportes::vistaPreviaDelReporte()
{
    sembrar(QList<Comprobante>(std::begin(kComprobantes), std::end(kComprobantes)));
    MotorReportes& motor = MotorReportes::instance();
    // With no PDF destination, the run goes to the preview callback, and the test checks that no
    // PDF is written.
    motor.setDestinoPdf(QString());
    QString titulo;
    int paginasVistas = 0;
    // The callback shows the dialog, processes pending events once and closes it, so the run
    // returns without a user. The title and page count are kept for the checks that follow.
    motor.setVistaPrevia([&](QPrintPreviewDialog& vista) {
        titulo = vista.windowTitle();
        vista.show();
        QCoreApplication::processEvents();
        paginasVistas = motor.ultimoReporte().paginas;
        vista.close();
    });
    correr({QStringLiteral("+ {V_MV_CPTE.Fecha}")}, formulaDeMarzo());
    QCOMPARE(titulo, QStringLiteral("Entregas pendientes de marzo"));
    QCOMPARE(paginasVistas, 1);
    // ultimoReporte keeps the run's inputs: the report name, the selection, the sort list and the
    // formula texts in the order passed, with index 2 holding the title.
    const MotorReportes::Resultado r = motor.ultimoReporte();
    QCOMPARE(r.reporte, QStringLiteral("QUVA_01"));
    QCOMPARE(r.seleccion, formulaDeMarzo());
    QCOMPARE(r.orden, QStringList{QStringLiteral("+ {V_MV_CPTE.Fecha}")});
    QCOMPARE(r.formulas.value(2), QStringLiteral("TituloParametro = 'Entregas pendientes de marzo'"));
    QCOMPARE(r.filas, 3);
    // Without a destination, pdf stays empty.
    QVERIFY(r.pdf.isEmpty());
    QVERIFY(!QFile::exists(m_carpeta->file("reporte.pdf")));
}

QTEST_MAIN(TstMotorReportes)
#include "tst_motorreportes.moc"
