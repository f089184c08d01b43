// "ruvanto consultar" run as a process on a seeded database: what it prints and its
// exit status.
#include "BaseComprobantes.h"
#include "TempFolder.h"
#include "VbText.h"
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {
struct Salida {
    int estado = -1;
    QStringList lineas;
    QString errores;
};

QString dec(const QString& entero, const QString& decimales)
{
    return entero + VbText::decimalSeparator() + decimales;
}
QString fila(const QStringList& celdas)
{
    return celdas.join(QLatin1Char('\t'));
}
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
    void errorDeLaBaseTerminaConEstado1();

private:
    Salida ejecutar(const QStringList& args);
    QString m_programa;
    TempFolder m_carpeta;
    std::unique_ptr<BaseComprobantes> m_base;
};

void TestComandoConsultar::initTestCase()
{
    m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    m_base = std::make_unique<BaseComprobantes>(m_carpeta.file(QStringLiteral("ruvanto.db")));
    m_base->sembrar();
}

Salida TestComandoConsultar::ejecutar(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), m_carpeta.path());
    p.setProcessEnvironment(env);
    p.start(m_programa, args);
    Salida s;
    if (!p.waitForFinished(120000))
        return s;
    s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (s.lineas.last().isEmpty())
        s.lineas.removeLast();
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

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
    auto totales = [](const QString& cptes, const QString& bultos, const QString& kilos, const QString& m3,
                      const QString& importe) {
        return fila({"Totales Pendientes:", "Comprobantes", cptes, "Bultos:", bultos, "Kilos", kilos, "Mts. Cubicos",
                     m3, "Importe", importe});
    };
    QTest::newRow("date from, the saved types")
        << QStringList{"--fecha-desde", "01/03/2004"}
        << QStringList{"Comprobantes Pendientes", p1, p3, p2, "Comprobantes Entregados", e7, e5,
                       totales("3", "3", dec("12", "5"), dec("0", "625"), dec("150", "50"))};
    QTest::newRow("one customer, one type, a date range")
        << QStringList{"--cliente-desde", "C002", "--cliente-hasta", "C002", "--tipos", "RE", "--fecha-desde",
                       "01/03/2004", "--fecha-hasta", "31/03/2004", "--orden", "2"}
        << QStringList{"Comprobantes Pendientes", p2, "Comprobantes Entregados", e5,
                       totales("1", "1", dec("2", "25"), dec("0", "5"), dec("50", "00"))};
    QTest::newRow("a seller range")
        << QStringList{"--fecha-desde", "01/03/2004", "--vendedor-desde", "2", "--vendedor-hasta", "2"}
        << QStringList{"Comprobantes Pendientes", p3, "Comprobantes Entregados", e5,
                       totales("1", "0", "0", "0", dec("0", "00"))};
    QTest::newRow("a customer range that tries to widen the statement")
        << QStringList{"--fecha-desde", "01/01/2000", "--cliente-desde", "x' OR '1'='1", "--tipos", ""}
        << QStringList{"Comprobantes Pendientes", "Comprobantes Entregados",
                       totales("0", "0", "0", "0", dec("0", "00"))};
}

void TestComandoConsultar::listasYTotales()
{
    QFETCH(QStringList, filtros);
    QFETCH(QStringList, salida);
    const Salida s = ejecutar(QStringList{"consultar"} + filtros + QStringList{"@Server=sqlite;", "@DbName=" + m_base->path() + ";",
                                                                          "@Usuario=admin;", "@Password=;"});
    QCOMPARE(s.estado, 0);
    QCOMPARE(s.lineas, salida);
}

void TestComandoConsultar::usoIncorrecto_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("motivo");
    const QStringList base{"@Server=sqlite;", "@DbName=" + m_base->path() + ";", "@Usuario=admin;"};
    QTest::newRow("unknown option") << (QStringList{"--vendedor", "1"} + base) << "--vendedor";
    QTest::newRow("order out of range") << (QStringList{"--orden", "4"} + base) << "--orden";
    QTest::newRow("option without its value") << (base + QStringList{"--fecha-desde"}) << "--fecha-desde";
    QTest::newRow("unknown voucher type") << (QStringList{"--tipos", "FA,ZZ"} + base) << "ZZ";
    QTest::newRow("a date that does not exist") << (QStringList{"--fecha-desde", "31/02/2026"} + base) << "31/02/2026";
    QTest::newRow("letters for a date") << (QStringList{"--fecha-hasta", "garbage"} + base) << "Fecha Hasta";
    QTest::newRow("no server: no connection") << QStringList{"--fecha-desde", "01/03/2004"} << "conexión";
}

void TestComandoConsultar::usoIncorrecto()
{
    QFETCH(QStringList, args);
    QFETCH(QString, motivo);
    const Salida s = ejecutar(QStringList{"consultar"} + args);
    QCOMPARE(s.estado, 2);
    QVERIFY2(s.errores.contains(motivo), qPrintable(s.errores));
    QVERIFY(!s.lineas.contains(QStringLiteral("Comprobantes Pendientes")));
}

void TestComandoConsultar::errorDeLaBaseTerminaConEstado1()
{
    TempFolder otra;
    BaseComprobantes rota(otra.file(QStringLiteral("rota.db")));
    rota.sembrar();
    // The lines' table is there (a missing one stops the start, with status 2), but without
    // the column the packages are added from: the query fails on the first voucher.
    rota.ejecutar(QStringLiteral("DROP TABLE V_mv_CpteInsumos"));
    rota.ejecutar(QStringLiteral("CREATE TABLE V_mv_CpteInsumos (Tc VARCHAR(4), IdComprobante VARCHAR(13))"));
    const Salida s = ejecutar({"consultar", "--fecha-desde", "01/03/2004", "@Server=sqlite;",
                               "@DbName=" + rota.path() + ";", "@Usuario=admin;", "@Password=;"});
    // The error dialogs answer Abort and are printed; the lists are printed as far as they got.
    QCOMPARE(s.estado, 1);
    QVERIFY2(s.errores.contains(QStringLiteral("Cantidad"), Qt::CaseInsensitive), qPrintable(s.errores));
    QCOMPARE(s.lineas.value(0), QStringLiteral("Comprobantes Pendientes"));
}

QTEST_GUILESS_MAIN(TestComandoConsultar)
#include "tst_comandoconsultar.moc"
