// The ODBC path end to end: the SQL Server provider string reaches a real driver
// manager (unixODBC) and a real driver (the SQLite ODBC driver, "SQLite3"), so that
// statements, updatable result sets, Nulls, dates, errors and transactions are proven
// through QODBC as they are through QSQLITE.
#include "AppError.h"
#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The key of ta_configuracion compares without case, so 'nombre' finds and collides with 'NOMBRE'.
// mv_cpte has no key, and the view's INSTEAD OF trigger passes on only FechaEntrega, finding the
// row by its old Tc and IdComprobante. One configuration row has a NULL ValorAux and the other has
// empty text.
const char* const kSchema = R"(
CREATE TABLE ta_configuracion (Clave VARCHAR(50) COLLATE NOCASE PRIMARY KEY, Valor VARCHAR(255), ValorAux VARCHAR(255));
CREATE TABLE mv_cpte (Tc VARCHAR(2), IdComprobante VARCHAR(13), Fecha DATE, FechaEntrega DATETIME, Kg REAL);
CREATE VIEW v_mv_cpte AS SELECT Tc, IdComprobante, Fecha, FechaEntrega FROM mv_cpte;
CREATE TRIGGER v_mv_cpte_upd INSTEAD OF UPDATE ON v_mv_cpte BEGIN
  UPDATE mv_cpte SET FechaEntrega = NEW.FechaEntrega WHERE Tc = OLD.Tc AND IdComprobante = OLD.IdComprobante;
END;
INSERT INTO ta_configuracion VALUES ('NOMBRE', 'Distribuidora', NULL);
INSERT INTO ta_configuracion VALUES ('VACIO', '', '');
INSERT INTO mv_cpte VALUES ('FA', '0001-00000001', '2024-03-05', NULL, 1.5);
INSERT INTO mv_cpte VALUES ('FA', '0001-00000002', '2024-03-06', '2024-03-07 10:30:00', 2);
INSERT INTO mv_cpte VALUES ('RE', '0001-00000001', '2024-03-06', NULL, 0.5);
)";

bool odbcDriverInstalled(const QString& name)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return false;
    // The driver counts as installed when odbcinst.ini, in the folder named by ODBCSYSINI or else
    // /etc, contains a section headed [name]; only the text is searched.
    const QString dir = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc"));
    QFile ini(dir + QStringLiteral("/odbcinst.ini"));
    return ini.open(QIODevice::ReadOnly) && QString::fromUtf8(ini.readAll()).contains(QLatin1Char('[') + name + QLatin1Char(']'));
}
}  // namespace

class TestOdbc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensThroughTheDriverManager();
    void refusesMissingFile();
    void runsStatementsWithTopAndDates();
    void keepsNullApartFromEmptyText();
    void readsAndWritesDates();
    void updatesTableByKey();
    void addsNewRow();
    void updatesTableWithoutKeyByRowid();
    void updatesViewByOriginalValues();
    void refusesUpdateThatTouchesNoRow();
    void mapsEngineErrors_data();
    void mapsEngineErrors();
    void rollbackUndoes();

private:
    QString connectionString(const QString& file) const
    {
        // Unlike the setup string in init, Server is not sqlite here, and
        // opensThroughTheDriverManager checks that this string ends up on QODBC.
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=x;Database =%1;UId=;Pwd=;").arg(file);
    }
    QTemporaryDir m_dir;
    QString m_file;
    Connection m_conn;
};

void TestOdbc::initTestCase()
{
    // initTestCase runs once before all tests, so skipping here skips the whole test case.
    if (!odbcDriverInstalled(QStringLiteral("SQLite3")))
        QSKIP("The SQLite ODBC driver \"SQLite3\" is not registered with unixODBC "
              "(install libsqliteodbc and unixodbc: scripts/setup does).");
    // The driver name is put in the environment before any connection is opened.
    qputenv("RUVANTO_ODBC_DRIVER", "SQLite3");
    QVERIFY(m_dir.isValid());
}

void TestOdbc::init()
{
    // Each test function gets its own database file, so changes made by one test are never seen by
    // another.
    m_file = m_dir.filePath(QStringLiteral("odbc_%1.db").arg(QTest::currentTestFunction()));
    {
        // The schema is laid through the embedded driver; everything under test goes through ODBC.
        Connection setup;
        // The empty file exists before either connection opens it, because an open through ODBC
        // refuses a missing file, as refusesMissingFile shows.
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        setup.open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=;Pwd=;").arg(m_file));
        // The whole schema script runs as one execute inside one transaction.
        setup.beginTrans();
        setup.execute(QString::fromUtf8(kSchema));
        setup.commitTrans();
    }
    // setup has gone out of scope before the connection under test opens the same file.
    m_conn.open(connectionString(m_file));
}

// Closing after every test lets init open m_conn again on the next test's file.
void TestOdbc::cleanup() { m_conn.close(); }

void TestOdbc::opensThroughTheDriverManager()
{
    // State 1 means open and 0 means closed; although the provider string names SQL Server, the
    // engine is reported as SQLite.
    QCOMPARE(m_conn.state(), 1);
    QCOMPARE(m_conn.database().driverName(), QStringLiteral("QODBC"));
    QCOMPARE(m_conn.engine(), Engine::SQLite);
}

void TestOdbc::refusesMissingFile()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
    Connection c;
    // The failed open leaves the connection closed with exactly one error, E_FAIL, and creates no
    // file.
    QVERIFY_THROWS_EXCEPTION(AppError, c.open(connectionString(missing)));
    QCOMPARE(c.state(), 0);
    QCOMPARE(c.errors().count(), 1);
    QCOMPARE(c.errors().item(0).number, ErrNum::E_FAIL);
    QVERIFY(!QFile::exists(missing));
}

void TestOdbc::runsStatementsWithTopAndDates()
{
    Recordset rs;
    // TOP 1 followed by two blanks and the day-first '06/03/2024' are rewritten. Two rows fall on
    // or after 6 March, one FA and one RE, and DESC puts RE first; the field name is found in
    // small letters.
    rs.open(QStringLiteral("SELECT TOP 1  * FROM mv_cpte WHERE Fecha >= '06/03/2024' ORDER BY Tc DESC"), m_conn, 0, 1);
    QCOMPARE(rs.recordCount(), 1L);
    QCOMPARE(rs.value(QStringLiteral("tc")).toString(), QStringLiteral("RE"));
    rs.close();
    // ISNULL becomes IFNULL, so the NULL FechaEntrega of the RE row gives 'pendiente'; LEN('ab  ')
    // becomes LENGTH(RTRIM('ab  ')), which is 2.
    rs.open(QStringLiteral("SELECT ISNULL(FechaEntrega, 'pendiente') AS e, LEN('ab  ') AS l FROM mv_cpte WHERE Tc = 'RE'"),
            m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("e")).toString(), QStringLiteral("pendiente"));
    QCOMPARE(rs.value(QStringLiteral("l")).toInt(), 2);
    long n = 0;
    // The count of changed rows comes back through the pointer: both FA rows.
    m_conn.execute(QStringLiteral("UPDATE mv_cpte SET Kg = Kg + 1 WHERE Tc = 'FA'"), &n);
    QCOMPARE(n, 2L);
}

void TestOdbc::keepsNullApartFromEmptyText()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ta_configuracion ORDER BY Clave"), m_conn, 0, 1);
    // Ordered by Clave, NOMBRE comes before VACIO: the first ValorAux is NULL and the second is
    // empty text, and isNull tells them apart.
    QVERIFY(rs.field(QStringLiteral("ValorAux")).isNull());
    rs.moveNext();
    QVERIFY(!rs.field(QStringLiteral("ValorAux")).isNull());
    QCOMPARE(rs.value(QStringLiteral("ValorAux")), QVariant(QString()));
}

void TestOdbc::readsAndWritesDates()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM mv_cpte WHERE IdComprobante = '0001-00000002'"), m_conn, 2, 3);
    QCOMPARE(rs.value(QStringLiteral("Fecha")), QVariant(QDate(2024, 3, 6)));
    QCOMPARE(rs.value(QStringLiteral("FechaEntrega")), QVariant(QDateTime(QDate(2024, 3, 7), QTime(10, 30))));
    // Day-first text is accepted for both a DATETIME and a DATE column.
    rs.setValue(QStringLiteral("FechaEntrega"), QStringLiteral("09/03/2024 08:05"));
    rs.setValue(QStringLiteral("Fecha"), QStringLiteral("01/03/2024"));
    rs.update();
    rs.close();
    // Fecha is compared with ISO text, and FechaEntrega with day-first text that becomes
    // '2024-03-09 08:05:00', so the count is 1 only if both values were stored in ISO form.
    rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM mv_cpte WHERE Fecha = '2024-03-01' AND FechaEntrega = '09/03/2024 08:05'"),
            m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("n")).toInt(), 1);
}

void TestOdbc::updatesTableByKey()
{
    Recordset rs;
    // 'nombre' finds the NOMBRE row through the case-blind key, and the update goes to that row.
    rs.open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'nombre'"), m_conn, 2, 3);
    rs.setValue(QStringLiteral("Valor"), QStringLiteral("Otra"));
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT Valor FROM ta_configuracion WHERE Clave = 'NOMBRE'"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("Valor")).toString(), QStringLiteral("Otra"));
}

void TestOdbc::addsNewRow()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ta_configuracion WHERE Clave = 'QUVA_TC'"), m_conn, 2, 3);
    // The filter matches nothing, so the recordset is at eof before addNew.
    QVERIFY(rs.eof());
    rs.addNew();
    rs.setValue(QStringLiteral("Clave"), QStringLiteral("QUVA_TC"));
    // The apostrophes in the value reach the table unchanged.
    rs.setValue(QStringLiteral("Valor"), QStringLiteral("'FA','RE'"));
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT Valor, ValorAux FROM ta_configuracion WHERE Clave = 'quva_tc'"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("Valor")).toString(), QStringLiteral("'FA','RE'"));
    // ValorAux was never set, so it is stored as NULL and not as empty text.
    QVERIFY(rs.field(QStringLiteral("ValorAux")).isNull());
}

void TestOdbc::updatesTableWithoutKeyByRowid()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT Kg FROM mv_cpte WHERE Tc = 'FA' ORDER BY IdComprobante"), m_conn, 2, 3);
    // Only Kg is visible and the table has no key, yet the update still reaches its row, the last
    // FA one, whose Kg was 2.
    QCOMPARE(rs.fieldCount(), 1);
    rs.moveLast();
    rs.setValue(QStringLiteral("Kg"), 7.75);
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT Kg FROM mv_cpte ORDER BY Tc, IdComprobante"), m_conn, 0, 1);
    // Read back in order, FA 0001-00000001 keeps 1.5 and FA 0001-00000002 now has 7.75.
    QCOMPARE(rs.value(QStringLiteral("Kg")).toDouble(), 1.5);
    rs.moveNext();
    QCOMPARE(rs.value(QStringLiteral("Kg")).toDouble(), 7.75);
}

void TestOdbc::updatesViewByOriginalValues()
{
    Recordset rs;
    // Names in small letters reach the view, and the update goes through its trigger, which finds
    // the table row by the old Tc and IdComprobante.
    rs.open(QStringLiteral("select * from v_mv_cpte where tc = 'FA' and idcomprobante = '0001-00000002'"), m_conn, 2, 3);
    rs.setValue(QStringLiteral("FechaEntrega"), QStringLiteral("10/03/2024 12:00"));
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT FechaEntrega FROM mv_cpte WHERE IdComprobante = '0001-00000002'"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("FechaEntrega")), QVariant(QDateTime(QDate(2024, 3, 10), QTime(12, 0))));
}

void TestOdbc::refusesUpdateThatTouchesNoRow()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM v_mv_cpte WHERE Tc = 'RE'"), m_conn, 2, 3);
    // Fecha is changed behind the open recordset, so its original values no longer match the row.
    m_conn.execute(QStringLiteral("UPDATE mv_cpte SET Fecha = '2024-05-05' WHERE Tc = 'RE'"));
    rs.setValue(QStringLiteral("FechaEntrega"), QDate(2024, 4, 1));
    try {
        rs.update();
        // An update that changes no row must raise RowNotLocated rather than pass without a word.
        QFAIL("the update touched no row and passed");
    } catch (const AppError& e) {
        QCOMPARE(e.number, DbErrNum::RowNotLocated);
    }
}

void TestOdbc::mapsEngineErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<long>("number");
    QTest::addColumn<long>("nativeError");
    QTest::newRow("duplicate key") << "INSERT INTO ta_configuracion VALUES ('nombre', 'x', NULL)"
                                   << ErrNum::IntegrityViolation << 2627L;
    QTest::newRow("no such table") << "SELECT * FROM no_existe" << ErrNum::NoTable << 1L;
    QTest::newRow("syntax error") << "SELEC 1" << ErrNum::ErrorsInCommand << 1L;
}

void TestOdbc::mapsEngineErrors()
{
    QFETCH(QString, sql);
    QFETCH(long, number);
    QFETCH(long, nativeError);
    try {
        m_conn.execute(sql);
        QFAIL("the statement did not fail");
    } catch (const AppError& e) {
        QCOMPARE(e.number, number);
    }
    // Each failure leaves exactly one error on the connection, carrying the row's native code and
    // a five-character SQLSTATE.
    QCOMPARE(m_conn.errors().count(), 1);
    QCOMPARE(m_conn.errors().item(0).nativeError, nativeError);
    QCOMPARE(m_conn.errors().item(0).sqlState.size(), 5);
}

void TestOdbc::rollbackUndoes()
{
    m_conn.beginTrans();
    m_conn.execute(QStringLiteral("DELETE FROM mv_cpte"));
    m_conn.rollbackTrans();
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM mv_cpte"), m_conn, 0, 1);
    // After the rollback all 3 rows are back; after the RE delete is committed, 2 remain.
    QCOMPARE(rs.recordCount(), 3L);
    rs.close();
    m_conn.beginTrans();
    m_conn.execute(QStringLiteral("DELETE FROM mv_cpte WHERE Tc = 'RE'"));
    m_conn.commitTrans();
    rs.open(QStringLiteral("SELECT * FROM mv_cpte"), m_conn, 0, 1);
    QCOMPARE(rs.recordCount(), 2L);
}

QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_odbc.moc"
