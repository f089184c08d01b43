// Connections opened from ADO-style strings: how the string is read, which driver
// it reaches, and how statements, transactions and failures behave on SQLite.
#include "AppError.h"
#include "Connection.h"
#include "ConnectionString.h"
#include "DbError.h"
#include "DbProvider.h"
#include "Recordset.h"
#include <QTemporaryDir>
#include <QtTest>

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsConnectionStrings_data();
    void readsConnectionStrings();
    void mapsProviders_data();
    void mapsProviders();
    void refusesMissingSqliteFile();
    void opensSqliteAndKeepsProperties();
    void givesEachConnectionItsOwnName();
    void mapsEngineErrors_data();
    void mapsEngineErrors();
    void keepsPasswordOutOfErrors();
    void countsRowsAffected();
    void rollbackUndoes();
    void dayFirstTextStaysInTextColumns();
    void seesSchemaChanges();
    void transactionHoldsManyUpdates_data();
    void transactionHoldsManyUpdates();
    void failedUpdateLeavesEarlierOnesToTheCaller_data();
    void failedUpdateLeavesEarlierOnesToTheCaller();
    void refusesWorkWhenClosed();

private:
    QString newDatabase(const QString& name);
    // The password defaults to 'p', and keepsPasswordOutOfErrors passes its own.
    QString sqliteString(const QString& file, const QString& password = QStringLiteral("p")) const
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=%2;").arg(file, password);
    }
    // Rows of t as "id:name", read by a connection of its own (what is committed).
    QStringList committedRows(const QString& file, const QString& where = QString());
    // Holds every database file the tests create; initTestCase checks that it was created.
    QTemporaryDir m_dir;
};

// Opens a second Connection so that it reads only committed data, then lists t as id:name ordered
// by id. where is spliced in before ORDER BY, so it must be empty or a whole WHERE clause.
QStringList TestConnection::committedRows(const QString& file, const QString& where)
{
    Connection other;
    other.open(sqliteString(file));
    Recordset rs;
    rs.open(QStringLiteral("SELECT id, name FROM t ") + where + QStringLiteral(" ORDER BY id"), other);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value(0).toString() + QLatin1Char(':') + rs.value(1).toString();
    return rows;
}

void TestConnection::initTestCase() { QVERIFY(m_dir.isValid()); }

// Opening a missing file fails (see refusesMissingSqliteFile), so an empty file is written first.
// The first open then sets up table t with three rows, the third with a NULL date.
QString TestConnection::newDatabase(const QString& name)
{
    const QString file = m_dir.filePath(name);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.close();
    Connection c;
    c.open(sqliteString(file));
    // Several statements in one execute call run in order; countsRowsAffected relies on the same.
    c.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, d DATE);"
                             "INSERT INTO t VALUES (1, 'uno', '2024-01-05');"
                             "INSERT INTO t VALUES (2, 'dos', '2024-02-05');"
                             "INSERT INTO t VALUES (3, 'tres', NULL)"));
    return file;
}

void TestConnection::readsConnectionStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("names");  // alternatives separated by "|"
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank before =") << "PROVIDER=SQLOLEDB;Server=S;Database =Ventas;UId=u;Pwd=p;" << "Database" << "Ventas";
    QTest::newRow("any case") << "provider=sqloledb;SERVER=S;database=Ventas;" << "Database" << "Ventas";
    QTest::newRow("blanks around") << " Server  =  S1 ; Database= D ;" << "server" << "S1";
    QTest::newRow("missing piece") << "PROVIDER=SQLOLEDB;Server=S;" << "Database" << "";
    QTest::newRow("empty value") << "PROVIDER=SQLOLEDB;Server=S;UId=;Pwd=;" << "Pwd" << "";
    // When a key repeats, the first value wins.
    QTest::newRow("first occurrence counts") << "Server=A;Server=B;" << "Server" << "A";
    // Only the first '=' splits key from value.
    QTest::newRow("value with =") << "Pwd=a=b;" << "Pwd" << "a=b";
    QTest::newRow("oracle data source")
        << "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;" << "Data Source" << "ORCL";
    // value() takes alternative keys and returns the first one present, so 'Pwd|Password' finds an
    // Oracle-style Password.
    QTest::newRow("oracle password by alternative name")
        << "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;" << "Pwd|Password" << "tiger";
}

void TestConnection::readsConnectionStrings()
{
    QFETCH(QString, text);
    QFETCH(QString, names);
    QFETCH(QString, expected);
    // names is split on '|' into the alternative keys that value() tries in turn.
    QCOMPARE(ConnectionString::parse(text).value(names.split(QLatin1Char('|'))), expected);
}

void TestConnection::mapsProviders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("driverEnv");
    QTest::addColumn<QString>("qtDriver");
    QTest::addColumn<QString>("databaseName");
    // With RUVANTO_ODBC_DRIVER empty, an SQLOLEDB string goes to QODBC with the FreeTDS driver,
    // and the ADO keys are rewritten as ODBC ones.
    QTest::newRow("sql server, default driver")
        << "PROVIDER=SQLOLEDB;Server=SRV1;Database =Ventas;UId=sa;Pwd=secreto;" << ""
        << "QODBC" << "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=Ventas;UID=sa;PWD=secreto;";
    QTest::newRow("sql server, driver from the environment")
        << "PROVIDER=SQLOLEDB;Server=SRV1;Database =Ventas;UId=sa;Pwd=;" << "ODBC Driver 18 for SQL Server"
        << "QODBC" << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=SRV1;DATABASE=Ventas;UID=sa;PWD=;";
    // The value is wrapped in braces with each '}' doubled: '{x}y' becomes '{' + '{x}}y' + '}',
    // which ODBC reads as a single PWD value.
    QTest::newRow("a value cannot add pieces")
        << "PROVIDER=SQLOLEDB;Server=SRV1;Database =Ventas;UId=sa;Pwd={x}y" << ""
        << "QODBC" << "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=Ventas;UID=sa;PWD={{x}}y};";
    // With the SQLite3 ODBC driver the target gets NoCreat=1, so a missing file is reported
    // instead of created.
    QTest::newRow("sqlite odbc driver does not create files")
        << "PROVIDER=SQLOLEDB;Server=x;Database =/tmp/a.db;UId=;Pwd=;" << "SQLite3"
        << "QODBC" << "DRIVER={SQLite3};SERVER=x;DATABASE=/tmp/a.db;UID=;PWD=;NoCreat=1;";
    // A port after a comma in Server becomes a separate PORT key, and this driver gets
    // UseServerSidePrepare=0.
    QTest::newRow("psqlodbc sends each statement in one round trip")
        << "PROVIDER=SQLOLEDB;Server=db1,5432;Database =Ventas;UId=ana;Pwd=x;" << "PostgreSQL Unicode"
        << "QODBC" << "DRIVER={PostgreSQL Unicode};SERVER=db1;PORT=5432;DATABASE=Ventas;UID=ana;PWD=x;UseServerSidePrepare=0;";
    // The Oracle driver name comes from RUVANTO_ODBC_ORACLE, and Data Source becomes DBQ.
    QTest::newRow("oracle") << "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;" << ""
                            << "QODBC" << "DRIVER={Oracle 21 ODBC driver};DBQ=ORCL;UID=scott;PWD=tiger;";
}

void TestConnection::mapsProviders()
{
    QFETCH(QString, text);
    QFETCH(QString, driverEnv);
    QFETCH(QString, qtDriver);
    QFETCH(QString, databaseName);
    // The variables are set only around resolve and cleared before any check, so a failing QVERIFY
    // cannot leave them set for later rows.
    qputenv("RUVANTO_ODBC_DRIVER", driverEnv.toUtf8());
    qputenv("RUVANTO_ODBC_ORACLE", "Oracle 21 ODBC driver");
    const DbTarget t = DbProvider::resolve(text);
    qunsetenv("RUVANTO_ODBC_DRIVER");
    qunsetenv("RUVANTO_ODBC_ORACLE");
    QVERIFY(t.ok);
    QCOMPARE(t.qtDriver, qtDriver);
    QCOMPARE(t.databaseName, databaseName);
}

void TestConnection::refusesMissingSqliteFile()
{
    const QString file = m_dir.filePath(QStringLiteral("no_such.db"));
    Connection c;
    try {
        // The server name is written 'SQLite' here. The open must throw E_FAIL naming the file and
        // must not create it.
        c.open(sqliteString(file).replace(QLatin1String("Server=sqlite"), QLatin1String("Server=SQLite")));
        QFAIL("a missing database file was opened");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrNum::E_FAIL);
        QVERIFY(e.description.contains(file));
    }
    // A failed open leaves the connection closed with one error entry, whose SQL state is 08001.
    QCOMPARE(c.state(), 0);
    QCOMPARE(c.errors().count(), 1);
    QCOMPARE(c.errors().item(0).sqlState, QStringLiteral("08001"));
    QVERIFY(!QFile::exists(file));  // nothing was created

    const QString notDatabase = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile text(notDatabase);
    QVERIFY(text.open(QIODevice::WriteOnly));
    // A file of plain text is not a SQLite database, so opening it must throw even though the file
    // exists.
    text.write(QByteArray(4096, 'x'));
    text.close();
    QVERIFY_THROWS_EXCEPTION(AppError, c.open(sqliteString(notDatabase)));
    QCOMPARE(c.state(), 0);

    try {
        // A provider the resolver does not know is refused with ProviderNotFound.
        c.open(QStringLiteral("PROVIDER=Jet;Data Source=x"));
        QFAIL("an unknown provider was accepted");
    } catch (const AppError& e) {
        QCOMPARE(e.number, DbErrNum::ProviderNotFound);
    }
}

void TestConnection::opensSqliteAndKeepsProperties()
{
    const QString file = newDatabase(QStringLiteral("props.db"));
    Connection c;
    // Cursor location is set before open and the rest after it. All must read back unchanged, and
    // connectionString returns the string exactly as given.
    c.setCursorLocation(3);
    c.open(sqliteString(file));
    QCOMPARE(c.state(), 1);
    QCOMPARE(c.engine(), Engine::SQLite);
    c.setCommandTimeout(360);
    c.setIsolationLevel(256);
    c.setDefaultDatabase(QStringLiteral("Ventas"));
    QCOMPARE(c.cursorLocation(), 3);
    QCOMPARE(c.commandTimeout(), 360);
    QCOMPARE(c.isolationLevel(), 256);
    QCOMPARE(c.defaultDatabase(), QStringLiteral("Ventas"));
    QCOMPARE(c.connectionString(), sqliteString(file));
    c.close();
    QCOMPARE(c.state(), 0);
}

void TestConnection::givesEachConnectionItsOwnName()
{
    const QString file = newDatabase(QStringLiteral("names.db"));
    QString firstName;
    {
        Connection a;
        Connection b;
        a.open(sqliteString(file));
        b.open(sqliteString(file));
        // Each open registers a QSqlDatabase under its own name, and closing a removes its name
        // from the registry.
        firstName = a.database().connectionName();
        QVERIFY(firstName != b.database().connectionName());
        a.close();
        QVERIFY(!QSqlDatabase::contains(firstName));
        QCOMPARE(b.state(), 1);  // closing one leaves the other open
        Recordset rs;
        rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM t"), b);
        QCOMPARE(rs.value(QStringLiteral("n")).toInt(), 3);
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), 0);  // destruction removes them too
}

void TestConnection::mapsEngineErrors_data()
{
    QTest::addColumn<QString>("sql");
    // nativeError and sqlState follow the SQL Server codes even on SQLite: 2627 for a duplicate
    // key and 515 for a NULL.
    QTest::addColumn<long>("number");
    QTest::addColumn<long>("nativeError");
    QTest::addColumn<QString>("sqlState");
    QTest::newRow("duplicate key") << "INSERT INTO t VALUES (1, 'otro', NULL)" << ErrNum::IntegrityViolation << 2627L
                                   << "23000";
    QTest::newRow("null not allowed") << "INSERT INTO t (id) VALUES (9)" << ErrNum::IntegrityViolation << 515L << "23000";
    QTest::newRow("no such table") << "SELECT * FROM no_existe" << ErrNum::NoTable << 1L << "42S02";
    QTest::newRow("syntax error") << "SELEC * FROM t" << ErrNum::ErrorsInCommand << 1L << "42000";
    QTest::newRow("no such column") << "UPDATE t SET nada = 1" << ErrNum::ErrorsInCommand << 1L << "42000";
}

void TestConnection::mapsEngineErrors()
{
    QFETCH(QString, sql);
    QFETCH(long, number);
    QFETCH(long, nativeError);
    QFETCH(QString, sqlState);
    // Each row gets its own file named after its data tag, with spaces replaced, so one row's
    // inserts cannot affect another's.
    const QString file = newDatabase(QStringLiteral("errors_%1.db").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    Connection c;
    c.open(sqliteString(file));
    for (int via = 0; via < 2; ++via) {  // through execute and through a result set
        try {
            if (via == 0) {
                c.execute(sql);
            } else {
                Recordset rs;
                // The same statement must fail with the same mapping when it is run by opening a
                // result set.
                rs.open(sql, c, 0, 1);
            }
            QFAIL("the statement did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.number, number);
            QVERIFY(!e.description.isEmpty());
        }
        QCOMPARE(c.errors().count(), 1);  // each failure replaces the previous one's entries
        const ErrorItem& item = c.errors().item(0);
        QCOMPARE(item.number, number);
        QCOMPARE(item.nativeError, nativeError);
        QCOMPARE(item.sqlState, sqlState);
    }
    c.errors().clear();
    QCOMPARE(c.errors().count(), 0);
}

void TestConnection::keepsPasswordOutOfErrors()
{
    const QString file = newDatabase(QStringLiteral("secret.db"));
    Connection c;
    c.open(sqliteString(file, QStringLiteral("syntax")));
    // A password that is also a word of the engine's message does not blank that word:
    // the gaps would both spoil the message and spell the password out.
    QVERIFY_THROWS_EXCEPTION(AppError, c.execute(QStringLiteral("SELEC 1")));
    QVERIFY2(c.errors().item(0).description.contains(QLatin1String("syntax error")),
             qPrintable(c.errors().item(0).description));
    QVERIFY(!c.errors().item(0).description.contains(QLatin1String("****")));
    // Where the message quotes a connection string, its password value is masked.
    QVERIFY_THROWS_EXCEPTION(AppError, c.execute(QStringLiteral("SELECT * FROM [Pwd=syntax;Server=x]")));
    // Only the value after Pwd= is masked, as four asterisks; the rest of the quoted name comes
    // back in the message.
    QVERIFY2(!c.errors().item(0).description.contains(QLatin1String("Pwd=syntax")),
             qPrintable(c.errors().item(0).description));
    QVERIFY(c.errors().item(0).description.contains(QLatin1String("Pwd=****")));
}

void TestConnection::countsRowsAffected()
{
    const QString file = newDatabase(QStringLiteral("affected.db"));
    Connection c;
    c.open(sqliteString(file));
    // n starts at -5, so the test sees that execute writes the count.
    long n = -5;
    c.execute(QStringLiteral("UPDATE t SET name = name WHERE d >= '01/01/2024'"), &n);
    QCOMPARE(n, 2L);  // the day-first literal compares with the ISO dates
    c.execute(QStringLiteral("DELETE FROM t WHERE id = 99"), &n);
    QCOMPARE(n, 0L);
    // With two statements in one call, n is the sum of the rows each affected: 1 + 1.
    c.execute(QStringLiteral("INSERT INTO t VALUES (4, 'a', NULL); INSERT INTO t VALUES (5, 'b', NULL)"), &n);
    QCOMPARE(n, 2L);
}

void TestConnection::rollbackUndoes()
{
    const QString file = newDatabase(QStringLiteral("trans.db"));
    Connection c;
    c.open(sqliteString(file));
    c.beginTrans();
    c.execute(QStringLiteral("DELETE FROM t"));
    Recordset rs;
    // Opened this way the recordset accepts addNew and update. After the DELETE it holds no rows.
    rs.open(QStringLiteral("SELECT * FROM t WHERE id = 2"), c, 2, 3);
    QCOMPARE(rs.recordCount(), 0L);
    rs.addNew();
    rs.setValue(QStringLiteral("id"), 7);
    rs.setValue(QStringLiteral("name"), QStringLiteral("siete"));
    rs.update();
    rs.close();
    // Rollback must undo both the DELETE and the recordset's insert, which brings back the three
    // original rows and no id 7.
    c.rollbackTrans();
    rs.open(QStringLiteral("SELECT id FROM t ORDER BY id"), c);
    QCOMPARE(rs.recordCount(), 3L);
    rs.close();

    c.beginTrans();
    c.execute(QStringLiteral("DELETE FROM t WHERE id = 3"));
    c.commitTrans();
    // A second connection confirms that the commit reached the file: two rows remain.
    Connection other;
    other.open(sqliteString(file));
    rs.open(QStringLiteral("SELECT id FROM t"), other);
    QCOMPARE(rs.recordCount(), 2L);
    QVERIFY_THROWS_EXCEPTION(AppError, c.commitTrans());  // no transaction is open
}

void TestConnection::dayFirstTextStaysInTextColumns()
{
    const QString file = newDatabase(QStringLiteral("fechas.db"));
    Connection c;
    c.open(sqliteString(file));
    c.execute(QStringLiteral("CREATE TABLE TA_CONFIGURACION (Clave VARCHAR(50) PRIMARY KEY, Valor VARCHAR(255))"));
    // Day-first text is stored as written in a VARCHAR column.
    c.execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('FECHA_X','07/10/2005')"));
    // The same literal goes into name as text and into the DATE column d as a date, so the rewrite
    // depends on each column's type.
    c.execute(QStringLiteral("INSERT INTO t (id, name, d) VALUES (8, '07/10/2005', '07/10/2005')"));
    c.execute(QStringLiteral("UPDATE t SET name = '01/02/2003', d = '01/02/2003' WHERE id = 1"));
    Recordset rs;
    rs.open(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'FECHA_X'"), c);
    QCOMPARE(rs.value(QStringLiteral("Valor")), QVariant(QStringLiteral("07/10/2005")));
    rs.close();
    // Against d, '01/02/2003' is read as 1 February 2003. id 3 drops out because its date is NULL,
    // and no name equals '05/05/2005'.
    rs.open(QStringLiteral("SELECT id, name, d FROM t WHERE d >= '01/02/2003' AND name <> '05/05/2005' ORDER BY id"), c);
    QCOMPARE(rs.recordCount(), 3L);  // the date compares as a date: 2003-02-01, 2024-02-05, 2005-10-07
    QCOMPARE(rs.value(QStringLiteral("name")), QVariant(QStringLiteral("01/02/2003")));
    QCOMPARE(rs.value(QStringLiteral("d")), QVariant(QDate(2003, 2, 1)));
    // ORDER BY id puts id 8 last.
    rs.moveLast();
    QCOMPARE(rs.value(QStringLiteral("name")), QVariant(QStringLiteral("07/10/2005")));
    QCOMPARE(rs.value(QStringLiteral("d")), QVariant(QDate(2005, 10, 7)));
    rs.close();
    rs.open(QStringLiteral("SELECT id FROM t WHERE name = '07/10/2005'"), c);  // the text found as written
    QCOMPARE(rs.recordCount(), 1L);
}

void TestConnection::seesSchemaChanges()
{
    // The rewrite follows the columns' types: a change made by this connection is seen
    // at once, one made elsewhere after invalidateSchema().
    const QString file = newDatabase(QStringLiteral("esquema.db"));
    Connection c;
    c.open(sqliteString(file));
    const QString insert = QStringLiteral("INSERT INTO x (v) VALUES ('07/10/2005')");
    // Reads the stored value cast to text, which shows how it was stored, then empties x for the
    // next insert.
    const auto stored = [&] {
        Recordset rs;
        rs.open(QStringLiteral("SELECT CAST(v AS TEXT) AS texto FROM x"), c);
        const QString v = rs.value(0).toString();
        rs.close();
        c.execute(QStringLiteral("DELETE FROM x"));
        return v;
    };
    c.execute(QStringLiteral("CREATE TABLE x (v VARCHAR(20))"));
    c.execute(insert);
    QCOMPARE(stored(), QStringLiteral("07/10/2005"));
    // Once this connection has turned x into a DATE column, the same insert is stored as an ISO
    // date.
    c.execute(QStringLiteral("DROP TABLE x; CREATE TABLE x (v DATE)"));
    c.execute(insert);
    QCOMPARE(stored(), QStringLiteral("2005-10-07"));

    Connection other;
    other.open(sqliteString(file));
    other.execute(QStringLiteral("DROP TABLE x; CREATE TABLE x (v VARCHAR(20))"));
    // Called after the other connection made x a VARCHAR column again, so the next insert follows
    // that type and keeps the text as written.
    c.invalidateSchema();
    c.execute(insert);
    QCOMPARE(stored(), QStringLiteral("07/10/2005"));
}

void TestConnection::transactionHoldsManyUpdates_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("commit") << true;
    QTest::newRow("rollback") << false;
}

void TestConnection::transactionHoldsManyUpdates()
{
    QFETCH(bool, commit);
    // The flag is part of the file name, so each row starts from its own database.
    const QString file = newDatabase(QStringLiteral("mil_%1.db").arg(commit));
    Connection c;
    c.open(sqliteString(file));
    // A recursive CTE adds ids 10 to 1009, which are 1000 rows named 'antes', next to the three
    // made by newDatabase.
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 1009) "
                             "INSERT INTO t (id, name) SELECT i, 'antes' FROM n"));
    c.beginTrans();
    QVERIFY(c.inTransaction());
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM t WHERE id >= 10 ORDER BY id"), c, 2, 3);
    QCOMPARE(rs.recordCount(), 1000L);
    // indice finds the column regardless of case ('NAME' finds name), and its index is reused for
    // every row.
    const int name = rs.indice(QStringLiteral("NAME"));
    for (; !rs.eof(); rs.moveNext()) {
        rs.field(name).setValue(QStringLiteral("despues"));
        // Each row's change is written by its own update while the transaction stays open.
        rs.update();
    }
    rs.close();
    // Nothing reached the file on its own: another connection still reads the old rows.
    QCOMPARE(committedRows(file, QStringLiteral("WHERE name = 'despues'")).size(), 0);
    if (commit)
        c.commitTrans();
    else
        c.rollbackTrans();
    QVERIFY(!c.inTransaction());
    // After commit, another connection sees all 1000 rows with the new name; after rollback, all
    // 1000 keep the old one.
    QCOMPARE(committedRows(file, QStringLiteral("WHERE name = 'despues'")).size(), commit ? 1000 : 0);
    QCOMPARE(committedRows(file, QStringLiteral("WHERE name = 'antes'")).size(), commit ? 0 : 1000);
}

void TestConnection::failedUpdateLeavesEarlierOnesToTheCaller_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("caller commits") << true;
    QTest::newRow("caller rolls back") << false;
}

void TestConnection::failedUpdateLeavesEarlierOnesToTheCaller()
{
    QFETCH(bool, commit);
    const QString file = newDatabase(QStringLiteral("fallo_%1.db").arg(commit));
    Connection c;
    c.open(sqliteString(file));
    c.beginTrans();
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM t ORDER BY id"), c, 2, 3);
    // The first two rows are updated inside the transaction before the third one fails.
    rs.setValue(QStringLiteral("name"), QStringLiteral("UNO"));
    rs.update();
    rs.moveNext();
    rs.setValue(QStringLiteral("name"), QStringLiteral("DOS"));
    rs.update();
    rs.moveNext();
    rs.setValue(QStringLiteral("name"), QVariant());  // name is NOT NULL
    try {
        rs.update();
        QFAIL("a Null in a NOT NULL column was written");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrNum::IntegrityViolation);
    }
    // cancelUpdate drops the pending NULL so the recordset can close. The failure leaves the
    // transaction open and decides nothing by itself.
    rs.cancelUpdate();
    rs.close();
    QVERIFY(c.inTransaction());
    rs.open(QStringLiteral("SELECT name FROM t ORDER BY id"), c);  // this connection sees its own writes
    QCOMPARE(rs.value(0).toString(), QStringLiteral("UNO"));
    rs.close();
    // Another connection still sees the committed originals, so the two good updates wait on the
    // caller's commit or rollback.
    QCOMPARE(committedRows(file), QStringList({"1:uno", "2:dos", "3:tres"}));
    if (commit)
        c.commitTrans();
    else
        c.rollbackTrans();
    QCOMPARE(committedRows(file),
             commit ? QStringList({"1:UNO", "2:DOS", "3:tres"}) : QStringList({"1:uno", "2:dos", "3:tres"}));
}

void TestConnection::refusesWorkWhenClosed()
{
    Connection c;
    Recordset rs;
    long n = 0;
    // Runs work and expects ObjectClosed; QFAIL records a failure if work returns normally.
    const auto expectClosed = [](const std::function<void()>& work) {
        try {
            work();
            QFAIL("work on a closed object passed");
        } catch (const AppError& e) {
            QCOMPARE(e.number, ErrNum::ObjectClosed);
        }
    };
    expectClosed([&] { c.execute(QStringLiteral("SELECT 1"), &n); });
    expectClosed([&] { c.beginTrans(); });
    expectClosed([&] { rs.open(QStringLiteral("SELECT 1"), c); });
    expectClosed([&] { rs.moveFirst(); });
    // Even eof() throws on a recordset that was never opened.
    expectClosed([&] { rs.eof(); });
    rs.close();  // closing what is closed does nothing
    QCOMPARE(rs.state(), 0);
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
