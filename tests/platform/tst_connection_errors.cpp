// Engine errors of every engine read as the callers know them from ADO: the OLE DB
// number, the SQL Server native code where callers test one, and a SQL state.
#include "AppError.h"
#include "DbError.h"
#include <QtTest>

// Lets Engine values be stored in a QTest data column.
Q_DECLARE_METATYPE(Engine)

class TestConnectionErrors : public QObject {
    Q_OBJECT

private slots:
    void mapsErrors_data();
    void mapsErrors();
};

void TestConnectionErrors::mapsErrors_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("nativeCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<long>("number");
    QTest::addColumn<long>("nativeError");
    QTest::addColumn<QString>("sqlState");
    // The QSqlError type is kept as an int in the table and cast back in mapsErrors.
    const int stmt = QSqlError::StatementError;
    const int conn = QSqlError::ConnectionError;

    QTest::newRow("sql server duplicate key")
        << Engine::SqlServer << "2627"
        << "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_T'. Cannot insert duplicate key in object 'T'."
        << stmt << ErrNum::IntegrityViolation << 2627L << "23000";
    // Both SQL Server duplicate codes, 2601 and 2627, report native error 2627, so callers test
    // only one.
    QTest::newRow("sql server duplicate in unique index")
        << Engine::SqlServer << "2601" << "Cannot insert duplicate key row in object 'T' with unique index 'UX'."
        << stmt << ErrNum::IntegrityViolation << 2627L << "23000";
    QTest::newRow("sql server null") << Engine::SqlServer << "515" << "Cannot insert the value NULL into column 'A'"
                                     << stmt << ErrNum::IntegrityViolation << 515L << "23000";
    QTest::newRow("sql server no table") << Engine::SqlServer << "208" << "Invalid object name 'X'." << stmt
                                         << ErrNum::NoTable << 208L << "42S02";
    QTest::newRow("sql server syntax") << Engine::SqlServer << "102" << "Incorrect syntax near 'FROM'." << stmt
                                       << ErrNum::ErrorsInCommand << 102L << "42000";
    QTest::newRow("sql server truncation") << Engine::SqlServer << "8152" << "String or binary data would be truncated."
                                           << stmt << ErrNum::ErrorsInCommand << 8152L << "22001";
    // Here the ODBC driver gives PostgreSQL the native code 1, so the number is chosen from the
    // message text: duplicate key, not-null, missing relation or missing column.
    QTest::newRow("postgres odbc duplicate key")
        << Engine::PostgreSQL << "1" << "ERROR: duplicate key value violates unique constraint \"t_pkey\";"
        << stmt << ErrNum::IntegrityViolation << 2627L << "23000";
    QTest::newRow("postgres odbc not null")
        << Engine::PostgreSQL << "1" << "ERROR: null value in column \"a\" violates not-null constraint" << stmt
        << ErrNum::IntegrityViolation << 515L << "23000";
    QTest::newRow("postgres odbc no table") << Engine::PostgreSQL << "1" << "ERROR: relation \"x\" does not exist;"
                                            << stmt << ErrNum::NoTable << 1L << "42S02";
    QTest::newRow("postgres odbc no column")
        << Engine::PostgreSQL << "1" << "ERROR: column \"nada\" of relation \"t\" does not exist" << stmt
        << ErrNum::ErrorsInCommand << 1L << "42000";
    // When the native code is a PostgreSQL SQL state, it is kept as sqlState, while number and
    // native error still follow the SQL Server codes.
    QTest::newRow("postgres sql state given") << Engine::PostgreSQL << "23505" << "duplicate key value" << stmt
                                              << ErrNum::IntegrityViolation << 2627L << "23505";
    // Conversion failures on PostgreSQL and SQLite map to ErrorsInCommand with native error 1010,
    // each with its own SQL state.
    QTest::newRow("postgres conversion") << Engine::PostgreSQL << "22P02" << "invalid input syntax for type integer"
                                         << stmt << ErrNum::ErrorsInCommand << 1010L << "22P02";
    // The Oracle duplicate key is recognised from the ORA message and reported like the SQL Server
    // one.
    QTest::newRow("oracle duplicate key") << Engine::Oracle << "1" << "ORA-00001: unique constraint (X.PK) violated"
                                          << stmt << ErrNum::IntegrityViolation << 2627L << "23000";
    QTest::newRow("sqlite mismatch") << Engine::SQLite << "20" << "datatype mismatch" << stmt
                                     << ErrNum::ErrorsInCommand << 1010L << "22018";
    // A connection error with no engine maps to E_FAIL, native error 0 and state 08001.
    QTest::newRow("connection refused") << Engine::None << "0"
                                        << "[unixODBC][Driver Manager]Data source name not found" << conn
                                        << ErrNum::E_FAIL << 0L << "08001";
}

void TestConnectionErrors::mapsErrors()
{
    QFETCH(Engine, engine);
    QFETCH(QString, nativeCode);
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(long, number);
    QFETCH(long, nativeError);
    QFETCH(QString, sqlState);
    // Only the database text, the type and the native code vary between rows; the driver text is
    // the same in all of them.
    const QSqlError error(QStringLiteral("driver text"), text, static_cast<QSqlError::ErrorType>(type), nativeCode);
    const ErrorItem item = DbError::fromSqlError(engine, error, QStringLiteral("ADODB.Connection"));
    QCOMPARE(item.number, number);
    QCOMPARE(item.nativeError, nativeError);
    QCOMPARE(item.sqlState, sqlState);
    QVERIFY(!item.description.startsWith(QLatin1Char('[')));  // the driver tags are left out
    // The source given by the caller is copied into the item unchanged.
    QCOMPARE(item.source, QStringLiteral("ADODB.Connection"));
}

QTEST_GUILESS_MAIN(TestConnectionErrors)
#include "tst_connection_errors.moc"
