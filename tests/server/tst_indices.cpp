// "ruvanto indices" and the notice at the start of a generation, on a SQLite demo and on a
// PostgreSQL server (scripts/pg-test-server, through the PostgreSQL ODBC driver): the demo
// has every index; without the customers' expression index the command lists it as missing
// with its statement, a generation says so once on stderr, and "indices --crear" makes it;
// a refusal by the server creates none of them.
#include "Connection.h"
#include "ServidorPrueba.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kDriver = QStringLiteral("PostgreSQL Unicode");
// The customers' expression index this test drops and expects to see listed as missing.
const QString kClave = QStringLiteral("IX_MA_CUENTASADIC_CODIGO_RECORTADO");
const QStringList kDemo = {QStringLiteral("--vendedores"), QStringLiteral("2"), QStringLiteral("--comprobantes"),
                           QStringLiteral("40"), QStringLiteral("--lineas"), QStringLiteral("2")};

// estado stays -1 on a timeout or a crash.
struct Corrida {
    int estado = -1;
    QString out;
    QString err;
};
}  // namespace

class TstIndices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void faltaYSeCrea_data();
    void faltaYSeCrea();
    void sinPermisoNadaCambia();

private:
    Corrida ruvanto(const QStringList& args);
    bool servidorListo();
    QStringList parametros(const QString& base) const;
    QString cadena(const QString& base) const;

    QTemporaryDir m_dir;
    QString m_bin;
    ServidorPrueba m_servidor;
    QString m_sinServidor;  // why the PostgreSQL rows are skipped
    // The server start is attempted only once; later calls reuse the outcome, so every PostgreSQL
    // row skips for the same reason.
    bool m_iniciado = false;
};

void TstIndices::initTestCase()
{
    m_bin = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_bin), qPrintable(QStringLiteral("ruvanto not built at ") + m_bin));
    QVERIFY(m_dir.isValid());
    qputenv("RUVANTO_ODBC_DRIVER", kDriver.toUtf8());
}

void TstIndices::cleanupTestCase() { m_servidor.detener(); }

bool TstIndices::servidorListo()
{
    if (m_iniciado)
        return m_sinServidor.isEmpty();
    m_iniciado = true;
    if (!ServidorPrueba::controladorRegistrado(kDriver)) {
        m_sinServidor = QStringLiteral("the ODBC driver \"%1\" is not registered (scripts/setup installs it)").arg(kDriver);
        return false;
    }
    QString motivo;
    if (m_servidor.iniciar(&motivo) != ServidorPrueba::Inicio::Listo)
        m_sinServidor = QStringLiteral("no PostgreSQL test server: ") + motivo;
    return m_sinServidor.isEmpty();
}

QStringList TstIndices::parametros(const QString& base) const
{
    // Points the program at the database file the SQLite demo created in the "sqlite" folder.
    if (base == QLatin1String("sqlite"))
        return {QStringLiteral("@Server=sqlite;"), QStringLiteral("@DbName=%1/sqlite/ruvanto.db;").arg(m_dir.path()),
                QStringLiteral("@Usuario=admin;"), QStringLiteral("@Password=;")};
    return m_servidor.parametros();
}

QString TstIndices::cadena(const QString& base) const
{
    if (base == QLatin1String("sqlite"))
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1/sqlite/ruvanto.db;").arg(m_dir.path());
    return m_servidor.cadenaConexion();
}

Corrida TstIndices::ruvanto(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), m_dir.path());
    p.setProcessEnvironment(env);
    p.start(m_bin, args);
    Corrida c;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return c;
    }
    c.out = QString::fromUtf8(p.readAllStandardOutput());
    c.err = QString::fromUtf8(p.readAllStandardError());
    c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return c;
}

void TstIndices::faltaYSeCrea_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("SQLite") << QStringLiteral("sqlite");
    QTest::newRow("PostgreSQL") << QStringLiteral("pg");
}

void TstIndices::faltaYSeCrea()
{
    QFETCH(QString, base);
    // The SQLite row runs without the server.
    if (base == QLatin1String("pg") && !servidorListo())
        QSKIP(qPrintable(m_sinServidor));
    const QString carpeta = m_dir.filePath(base);
    QStringList demo = QStringList{QStringLiteral("demo"), carpeta} + kDemo;
    // The SQLite demo gets only its folder; the server parameters are added just for the
    // PostgreSQL row.
    if (base == QLatin1String("pg"))
        demo += parametros(base);
    Corrida c = ruvanto(demo);
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    const QStringList params = parametros(base);
    const QStringList generar = QStringList{QStringLiteral("generar"), QStringLiteral("--fecha-desde"),
                                            QStringLiteral("01/01/2000")} + params;

    // The demo has them all.
    c = ruvanto(QStringList{QStringLiteral("indices")} + params);
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    // The complete demo reports three indexes present.
    QCOMPARE(c.out.count(QLatin1String(": presente - ")), 3);
    c = ruvanto(generar);
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    // With every index present, a generation writes nothing about an index to stderr.
    QVERIFY2(!c.err.contains(QStringLiteral("índice")), qPrintable(c.err));

    {
        Connection cn;
        // cn lives inside this block, so it is destroyed before the next run of the program.
        cn.open(cadena(base));
        cn.execute(QStringLiteral("DROP INDEX ") + kClave);
    }
    c = ruvanto(QStringList{QStringLiteral("indices")} + params);
    // Exit status 1 signals a missing index; the listing also prints the statement that creates
    // it.
    QCOMPARE(c.estado, 1);
    QVERIFY2(c.out.contains(kClave + QStringLiteral(": falta - ")), qPrintable(c.out));
    QVERIFY2(c.out.contains(QStringLiteral("CREATE INDEX ") + kClave), qPrintable(c.out));
    QCOMPARE(c.out.count(QLatin1String(": presente - ")), 2);

    // A generation still runs, and names what is missing in one line on stderr.
    c = ruvanto(generar);
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    const QStringList avisos = c.err.split(QLatin1Char('\n')).filter(QStringLiteral("índice"));
    // The notice appears exactly once and names only the index that was dropped.
    QCOMPARE(avisos.size(), 1);
    QVERIFY2(avisos.first().startsWith(QStringLiteral("generar: Falta un índice")), qPrintable(avisos.first()));
    QVERIFY2(avisos.first().contains(QStringLiteral("CREATE INDEX ") + kClave + QStringLiteral(" ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))")),
             qPrintable(avisos.first()));
    QVERIFY(!avisos.first().contains(QLatin1String("IX_V_MV_CPTEINSUMOS")));
    // The notice goes to stderr, so stdout still begins with the generation's own output.
    QVERIFY2(c.out.startsWith(QLatin1String("generar: ")), qPrintable(c.out));

    c = ruvanto(QStringList{QStringLiteral("indices"), QStringLiteral("--crear")} + params);
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    // Exactly one index is made: the one that was dropped.
    QVERIFY2(c.out.contains(QStringLiteral("indices: 1 índice creado\n")), qPrintable(c.out));
    c = ruvanto(QStringList{QStringLiteral("indices")} + params);
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    QCOMPARE(c.out.count(QLatin1String(": presente - ")), 3);
}

void TstIndices::sinPermisoNadaCambia()
{
    if (!servidorListo())
        QSKIP(qPrintable(m_sinServidor));
    const QString carpeta = m_dir.filePath(QStringLiteral("permiso"));
    Corrida c = ruvanto(QStringList{QStringLiteral("demo"), carpeta} + kDemo + parametros(QStringLiteral("pg")));
    QVERIFY2(c.estado == 0, qPrintable(c.err + c.out));
    {
        // Sessions on the database are read-only: the server refuses every CREATE INDEX.
        Connection cn;
        cn.open(m_servidor.cadenaConexion());
        cn.execute(QStringLiteral("DROP INDEX IF EXISTS ") + kClave);
        // Two indexes are dropped, so --crear has two to make. The database-level setting applies
        // to sessions opened afterwards.
        cn.execute(QStringLiteral("DROP INDEX IF EXISTS IX_V_MV_CPTEINSUMOS_TC_NUMERO"));
        cn.execute(QStringLiteral("ALTER DATABASE ") + m_servidor.valor("PGDATABASE")
                   + QStringLiteral(" SET default_transaction_read_only = on"));
    }
    const QStringList params = parametros(QStringLiteral("pg"));
    c = ruvanto(QStringList{QStringLiteral("indices"), QStringLiteral("--crear")} + params);
    // Exit status 1 and the error message show that the server refused the creation.
    QCOMPARE(c.estado, 1);
    QVERIFY2(c.err.contains(QStringLiteral("no se crearon los índices")), qPrintable(c.err));
    // Neither index was made, not even the one before the refusal.
    QCOMPARE(c.out.count(QLatin1String(": falta - ")), 2);
    {
        Connection cn;
        cn.open(m_servidor.cadenaConexion());
        // This new session starts read-only, so read-only is turned off for it before the ALTER
        // DATABASE is run.
        cn.execute(QStringLiteral("SET default_transaction_read_only = off"));
        cn.execute(QStringLiteral("ALTER DATABASE ") + m_servidor.valor("PGDATABASE")
                   + QStringLiteral(" RESET default_transaction_read_only"));
    }
    c = ruvanto(QStringList{QStringLiteral("indices")} + params);
    QCOMPARE(c.estado, 1);
    // After the reset, both indexes are still missing: the refused run left no index behind.
    QCOMPARE(c.out.count(QLatin1String(": falta - ")), 2);
}

QTEST_GUILESS_MAIN(TstIndices)
#include "tst_indices.moc"
