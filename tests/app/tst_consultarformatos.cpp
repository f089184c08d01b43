// "ruvanto consultar --formato csv|json" read back by Python's csv and json modules, on
// texts with commas, quotes, accents and apostrophes; "--resumen" in the three forms.
#include "BaseComprobantes.h"
#include "TempFolder.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace {
// Stored as voucher 8's name and address and expected back unchanged after each format's round
// trip through Python.
const QString Nombre = QStringLiteral("Pérez, \"El Tano\" y O'Brien");
const QString Domicilio = QStringLiteral("Av. Córdoba 1.234, 2º \"B\"");
const QString Localidad = QStringLiteral("Villa Constitución");

// Python reads stdin with the module and writes what it understood as JSON.
const char* const LectorCsv =
    "import csv, io, json, sys\n"
    "filas = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline=''), strict=True))\n"
    "print(json.dumps(filas))\n";
// json.load fails on malformed output, so python() then returns an empty document and the size
// checks fail.
const char* const LectorJson =
    "import io, json, sys\n"
    "print(json.dumps(json.load(io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8'))))\n";
}  // namespace

// Runs the built ruvanto program as a child process against a seeded SQLite file and parses what
// it prints with python3.
class TestConsultarFormatos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void csvLoLeePython();
    void jsonLoLeePython();
    void resumen_data();
    void resumen();
    void formatoDesconocido();

private:
    // Runs one query and returns its standard output; estado gets the exit code, or -1 after a
    // crash.
    QByteArray consultar(const QStringList& opciones, int* estado = nullptr);
    QJsonDocument python(const char* lector, const QByteArray& entrada);

    QString m_programa;
    // Holds the database and serves as RUVANTO_HOME for every run; it lives as long as the test
    // object.
    TempFolder m_carpeta;
    std::unique_ptr<BaseComprobantes> m_base;
};

// Runs once before all tests, so every test reads the same database: the seed plus voucher 8 with
// the hard texts.
void TestConsultarFormatos::initTestCase()
{
    m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty(), "python3 is needed");
    m_base = std::make_unique<BaseComprobantes>(m_carpeta.file(QStringLiteral("ruvanto.db")));
    m_base->sembrar();
    // The seller '   2' comes back as '2' in the CSV, so its leading spaces are trimmed on output.
    m_base->comprobante({8, "FA", "0001-00000008", "2004-03-08", "C'08", Nombre, Domicilio, Localidad, "   2", 1234.5,
                         0.125, 1, 0, QVariant()});
    // The 3 on this line is the bultos value reported for voucher 8 in both CSV and JSON.
    m_base->linea(QStringLiteral("FA"), QStringLiteral("0001-00000008"), QStringLiteral("A1"), 3);
}

QByteArray TestConsultarFormatos::consultar(const QStringList& opciones, int* estado)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), m_carpeta.path());
    p.setProcessEnvironment(env);
    // Arguments go as subcommand, fixed start date, the test's options, then the @Name=value;
    // connection settings naming the SQLite file.
    p.start(m_programa, QStringList{"consultar", "--fecha-desde", "01/03/2004"} + opciones
                            + QStringList{"@Server=sqlite;", "@DbName=" + m_base->path() + ";", "@Usuario=admin;",
                                          "@Password=;"});
    // On a timeout the output is empty and estado keeps its value, which is why callers start it
    // at -1.
    if (!p.waitForFinished(120000))
        return {};
    if (estado)
        *estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

QJsonDocument TestConsultarFormatos::python(const char* lector, const QByteArray& entrada)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(lector)});
    p.write(entrada);
    // Closing the write channel gives the script end of input; without it csv.reader and json.load
    // would wait until the timeout.
    p.closeWriteChannel();
    // A timeout or a Python error, such as a strict-mode CSV error, logs stderr and yields an
    // empty document, whose array() and object() are empty.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput());
}

void TestConsultarFormatos::csvLoLeePython()
{
    int estado = -1;
    const QByteArray salida = consultar({"--formato", "csv"}, &estado);
    QCOMPARE(estado, 0);
    const QJsonArray filas = python(LectorCsv, salida).array();
    // One header row, 4 pending vouchers, 2 delivered ones and a totals row: 8 rows.
    QCOMPARE(filas.size(), 1 + 4 + 2 + 1);
    // Rows arrive as JSON arrays of strings; this turns row i into a QStringList for comparison.
    auto fila = [&](int i) {
        QStringList f;
        for (const QJsonValue& v : filas.at(i).toArray())
            f << v.toString();
        return f;
    };
    QCOMPARE(fila(0), (QStringList{"lista", "tc", "comprobante", "fecha", "cuenta", "razon_social", "domicilio",
                                   "localidad", "vendedor", "fecha_entrega", "comprobantes", "bultos", "kilos", "m3",
                                   "importe"}));
    // The order the window shows: by type code, equal codes in the statement's order.
    QCOMPARE(fila(1).value(2), QStringLiteral("0001-00000001"));
    QCOMPARE(fila(2).value(2), QStringLiteral("0001-00000003"));
    QCOMPARE(fila(3), (QStringList{"pendiente", "FA", "0001-00000008", "2004-03-08", "C'08", Nombre, Domicilio,
                                   Localidad, "2", "", "1", "3", "0.125", "0", "1234.5"}));
    QCOMPARE(fila(4).value(2), QStringLiteral("0001-00000002"));
    QCOMPARE(fila(5), (QStringList{"entregado", "RE", "0001-00000007", "2004-03-06", "C001", "Zapata Hnos", "Mitre 100",
                                   "Rosario", "1", "2004-03-07", "1", "2", "3", "0.3", "30"}));
    // Delivery dates come out in ISO form, with a 'T' between date and time.
    QCOMPARE(fila(6).value(9), QStringLiteral("2004-03-04T10:30:00"));
    // No "UNIDADDEMEDIDA_BL" row: the packages total is that of the BL column (3 + 1).
    QCOMPARE(fila(7), (QStringList{"totales", "", "", "", "", "", "", "", "", "", "4", "4", "12.625", "0.625", "1385"}));
    // Rows end in CRLF; the reader opens stdin with newline='' so that csv handles the line ends
    // itself.
    QVERIFY2(salida.endsWith("\r\n"), salida.right(20).constData());
}

void TestConsultarFormatos::jsonLoLeePython()
{
    int estado = -1;
    const QByteArray salida = consultar({"--formato", "json"}, &estado);
    QCOMPARE(estado, 0);
    const QJsonObject o = python(LectorJson, salida).object();
    // QJsonObject keeps its keys sorted, so this checks the set of three top-level keys, not their
    // order in the output.
    QCOMPARE(o.keys(), (QStringList{"entregados", "pendientes", "totales"}));
    const QJsonArray pendientes = o.value("pendientes").toArray();
    QCOMPARE(pendientes.size(), 4);
    // Index 2 is the third pending voucher, as in CSV row 3, so both formats share the order.
    const QJsonObject v8 = pendientes.at(2).toObject();
    QCOMPARE(v8.value("comprobante").toString(), QStringLiteral("0001-00000008"));
    QCOMPARE(v8.value("razon_social").toString(), Nombre);
    QCOMPARE(v8.value("domicilio").toString(), Domicilio);
    QCOMPARE(v8.value("localidad").toString(), Localidad);
    QCOMPARE(v8.value("cuenta").toString(), QStringLiteral("C'08"));
    QVERIFY(v8.value("fecha_entrega").isNull());
    QCOMPARE(v8.value("importe").toDouble(), 1234.5);
    QCOMPARE(v8.value("bultos").toDouble(), 3.0);
    const QJsonArray entregados = o.value("entregados").toArray();
    QCOMPARE(entregados.size(), 2);
    QCOMPARE(entregados.at(1).toObject().value("fecha_entrega").toString(), QStringLiteral("2004-03-04T10:30:00"));
    const QJsonObject totales = o.value("totales").toObject();
    QCOMPARE(totales.value("comprobantes").toDouble(), 4.0);
    QCOMPARE(totales.value("kilos").toDouble(), 12.625);
    QCOMPARE(totales.value("importe").toDouble(), 1385.0);
}

void TestConsultarFormatos::resumen_data()
{
    QTest::addColumn<QString>("formato");
    QTest::newRow("texto") << "texto";
    QTest::newRow("csv") << "csv";
    QTest::newRow("json") << "json";
}

void TestConsultarFormatos::resumen()
{
    // Seller 1: vouchers 1 and 2; seller 2: 3 and 8; all dated long before today.
    QFETCH(QString, formato);
    int estado = -1;
    const QByteArray salida = consultar({"--resumen", "--formato", formato}, &estado);
    QCOMPARE(estado, 0);
    if (formato == QLatin1String("texto")) {
        // Text output is tab-separated; its four non-empty lines are the header, one line per
        // seller and the total.
        const QStringList lineas = QString::fromUtf8(salida).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 4);
        QCOMPARE(lineas.at(0).split('\t').value(0), QStringLiteral("Vendedor"));
        QCOMPARE(lineas.at(1).split('\t').mid(0, 3), (QStringList{"1", "2", "10"}));
        // The total's 13 is seller 1's 10 plus the 3 that seller 2 shows in the CSV row.
        QCOMPARE(lineas.at(3).split('\t').mid(0, 3), (QStringList{"Total", "4", "13"}));
        // All vouchers are old, so of the four trailing counts only the last is non-zero, 4 in
        // total, matching dias_mas_de_7 in JSON.
        QCOMPARE(lineas.at(3).split('\t').mid(5), (QStringList{"0", "0", "0", "4"}));
    } else if (formato == QLatin1String("csv")) {
        const QJsonArray filas = python(LectorCsv, salida).array();
        // Header plus one row per seller.
        QCOMPARE(filas.size(), 3);
        QCOMPARE(filas.at(2).toArray().toVariantList(),
                 (QVariantList{"2", "2", "3", "0.125", "1234.5", "0", "0", "0", "2"}));
    } else {
        const QJsonObject o = python(LectorJson, salida).object();
        QCOMPARE(o.value("vendedores").toArray().size(), 2);
        const QJsonObject total = o.value("total").toObject();
        QCOMPARE(total.value("comprobantes").toDouble(), 4.0);
        QCOMPARE(total.value("importe").toDouble(), 1385.0);
        QCOMPARE(total.value("dias_mas_de_7").toDouble(), 4.0);
    }
}

void TestConsultarFormatos::formatoDesconocido()
{
    int estado = -1;
    const QByteArray salida = consultar({"--formato", "xml"}, &estado);
    // An unknown format ends with exit code 2 before anything is printed.
    QCOMPARE(estado, 2);
    QVERIFY(salida.isEmpty());
}

QTEST_GUILESS_MAIN(TestConsultarFormatos)
#include "tst_consultarformatos.moc"
