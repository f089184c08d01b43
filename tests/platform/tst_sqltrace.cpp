// The statement trace: what RUVANTO_TRAZA_SQL names receives every statement as sent,
// one per line, at once, and never a connection string or its password.
#include "AppError.h"
#include "Connection.h"
#include "Recordset.h"
#include "SqlTrace.h"
#include <QTemporaryDir>
#include <QtTest>

class TestSqlTrace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tracesStatementsAsSent();
    void neverTracesTheConnectionString();

private:
    QStringList traced() const;
    QString sqliteString(const QString& file) const
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=Clave_Secreta_9;").arg(file);
    }
    QTemporaryDir m_dir;
    QString m_trace;
};

void TestSqlTrace::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_trace = m_dir.filePath(QStringLiteral("traza.sql"));
    // The trace is opened with the first statement of the process: set before any.
    qputenv("RUVANTO_TRAZA_SQL", m_trace.toLocal8Bit());
    QVERIFY(SqlTrace::enabled());
}

QStringList TestSqlTrace::traced() const
{
    QFile f(m_trace);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestSqlTrace::tracesStatementsAsSent()
{
    const QString file = m_dir.filePath(QStringLiteral("a.db"));
    QFile(file).open(QIODevice::WriteOnly);
    Connection c;
    c.open(sqliteString(file));
    c.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY,\n name VARCHAR(20),\r\n d DATE)"));
    c.execute(QStringLiteral("INSERT INTO t VALUES (1, 'uno', '05/03/2024')"));
    c.beginTrans();
    Recordset rs;
    rs.open(QStringLiteral("SELECT TOP 1 * FROM t\nWHERE d = '05/03/2024'"), c, 2, 3);
    rs.setValue(QStringLiteral("name"), QStringLiteral("UNO"));
    rs.update();
    rs.close();
    c.commitTrans();
    try {
        rs.open(QStringLiteral("SELECT nada FROM t"), c);
        QFAIL("a missing column was read");
    } catch (const AppError&) {
    }

    // Read while the connection is still open: each line is in the file as soon as it is sent.
    const QStringList lines = traced();
    const auto has = [&](const QString& line) { return lines.contains(line); };
    QVERIFY2(has(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY,  name VARCHAR(20),   d DATE)")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(has(QStringLiteral("INSERT INTO t VALUES (1, 'uno', '2024-03-05')")));
    QVERIFY(has(QStringLiteral("BEGIN")));
    // As sent: rewritten, with the hidden rowid of an updatable open.
    QVERIFY(has(QStringLiteral("SELECT * , rowid AS ruvanto_rowid_ FROM t WHERE d = '2024-03-05' LIMIT 1")));
    QVERIFY(has(QStringLiteral("UPDATE t SET \"name\" = ? WHERE rowid = ?")));
    QVERIFY(has(QStringLiteral("COMMIT")));
    QVERIFY(has(QStringLiteral("SELECT nada FROM t")));  // a failing statement was sent too
    const qsizetype begin = lines.indexOf(QStringLiteral("BEGIN"));
    const qsizetype commit = lines.indexOf(QStringLiteral("COMMIT"));
    QVERIFY(begin < lines.indexOf(QStringLiteral("UPDATE t SET \"name\" = ? WHERE rowid = ?")));
    QVERIFY(lines.indexOf(QStringLiteral("UPDATE t SET \"name\" = ? WHERE rowid = ?")) < commit);
}

void TestSqlTrace::neverTracesTheConnectionString()
{
    const QString missing = m_dir.filePath(QStringLiteral("no_existe.db"));
    Connection c;
    QVERIFY_THROWS_EXCEPTION(AppError, c.open(sqliteString(missing)));
    const QString file = m_dir.filePath(QStringLiteral("b.db"));
    QFile(file).open(QIODevice::WriteOnly);
    c.open(sqliteString(file));
    c.execute(QStringLiteral("CREATE TABLE u (x TEXT)"));
    c.close();
    const QString all = traced().join(QLatin1Char('\n'));
    QVERIFY(all.contains(QLatin1String("CREATE TABLE u (x TEXT)")));
    QVERIFY(!all.contains(QLatin1String("Clave_Secreta_9")));
    QVERIFY(!all.contains(QLatin1String("Pwd"), Qt::CaseInsensitive));
    QVERIFY(!all.contains(missing));
}

QTEST_GUILESS_MAIN(TestSqlTrace)
#include "tst_sqltrace.moc"
