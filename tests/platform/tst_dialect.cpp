// SQL Server statements rewritten for SQLite and PostgreSQL, and the look at a
// statement's shape that updatable result sets and scripts rely on.
#include "DbDates.h"
#include "DbSchema.h"
#include "DbStatement.h"
#include "SqlDialect.h"
#include <QtTest>

// Each slot runs once per row of its _data twin where one exists, with QFETCH reading that row's
// columns; QTEST_GUILESS_MAIN at the end runs them all without a GUI.
class TestDialect : public QObject {
    Q_OBJECT

private slots:
    void rewritesForSqlite_data();
    void rewritesForSqlite();
    void rewritesForPostgres_data();
    void rewritesForPostgres();
    void leavesSqlServerAndOracleAlone();
    void rewritesDatesOnlyForDateColumns_data();
    void rewritesDatesOnlyForDateColumns();
    void readsDayFirstDates_data();
    void readsDayFirstDates();
    void readsIsoDates_data();
    void readsIsoDates();
    void writesIsoDates_data();
    void writesIsoDates();
    void findsTheSingleTable_data();
    void findsTheSingleTable();
    void splitsScripts();
    void addsTrailingColumn();
    void rewritesEveryStatementOfALongScript();
};

void TestDialect::rewritesForSqlite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // TOP n leaves the select list and LIMIT n is appended after every other clause, here after
    // ORDER BY A.
    QTest::newRow("top") << "SELECT TOP 10 A, B FROM T WHERE X = 1 ORDER BY A"
                         << "SELECT A, B FROM T WHERE X = 1 ORDER BY A LIMIT 10";
    QTest::newRow("top 1 * in small letters") << "select top 1 * from V_MV_CPTE" << "select * from V_MV_CPTE LIMIT 1";
    // Both blanks after the count go with TOP, so the rewritten text has a single blank before the
    // asterisk.
    QTest::newRow("top with two blanks")
        << "SELECT TOP 1  * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='C1'"
        << "SELECT * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='C1' LIMIT 1";
    QTest::newRow("top with group by and order by")
        << "SELECT TOP 5 Tc, COUNT(*) FROM T GROUP BY Tc ORDER BY Tc"
        << "SELECT Tc, COUNT(*) FROM T GROUP BY Tc ORDER BY Tc LIMIT 5";
    // The brackets of TOP (3) are taken away with the count, and DISTINCT stays where it was.
    QTest::newRow("top in brackets, distinct") << "SELECT DISTINCT TOP (3) A FROM T" << "SELECT DISTINCT A FROM T LIMIT 3";
    // A TOP inside brackets is limited within them: LIMIT 2 lands before the sub-query's closing
    // bracket, and the outer statement gets none.
    QTest::newRow("top in a sub-query")
        << "SELECT * FROM T WHERE Id IN (SELECT TOP 2 Id FROM U ORDER BY Id) ORDER BY Id"
        << "SELECT * FROM T WHERE Id IN (SELECT Id FROM U ORDER BY Id LIMIT 2) ORDER BY Id";
    // LIMIT goes before the statement's semicolon, so the trailing comment stays after it
    // untouched.
    QTest::newRow("top before a trailing comment and semicolon")
        << "SELECT TOP 1 * FROM T; -- first" << "SELECT * FROM T LIMIT 1; -- first";
    // TOP with no count after it is an ordinary name and is kept.
    QTest::newRow("top as a column name is kept") << "SELECT Top FROM T" << "SELECT Top FROM T";
    // ISNULL with its bracket becomes IFNULL, while the IS NULL test is left as it is.
    QTest::newRow("isnull") << "SELECT ISNULL(A, 0) FROM T WHERE B IS NULL" << "SELECT IFNULL(A, 0) FROM T WHERE B IS NULL";
    // LEN counts without trailing blanks, so it becomes LENGTH(RTRIM(...)); with a blank before
    // the bracket, as in LEN (x), the blank ends up after RTRIM, giving LENGTH(RTRIM (x)).
    QTest::newRow("len ignores trailing blanks")
        << "SELECT LEN(Nombre) FROM T WHERE LEN (LTRIM(RTRIM(X))) > 0"
        << "SELECT LENGTH(RTRIM(Nombre)) FROM T WHERE LENGTH(RTRIM (LTRIM(RTRIM(X)))) > 0";
    // A literal holding a day-first date is turned around to ISO order: '05/03/2024' is day 5 of
    // month 3, giving '2024-03-05'.
    QTest::newRow("day-first date") << "SELECT * FROM T WHERE Fecha >= '05/03/2024' AND Fecha <= '31/12/2024'"
                                    << "SELECT * FROM T WHERE Fecha >= '2024-03-05' AND Fecha <= '2024-12-31'";
    // Single-digit day and month are padded and a time without seconds gets :00, so '8/3/2024
    // 17:45' gives '2024-03-08 17:45:00'.
    QTest::newRow("day-first date and time")
        << "UPDATE T SET F = '8/3/2024 17:45'" << "UPDATE T SET F = '2024-03-08 17:45:00'";
    // Only a whole literal that is a real date is rewritten: 31 February does not exist, the
    // second literal has text before the date, and all zeros is no date.
    QTest::newRow("not a date: kept")
        << "SELECT * FROM T WHERE A = '31/02/2024' OR B = 'el 05/03/2024' OR C = '00/00/0000'"
        << "SELECT * FROM T WHERE A = '31/02/2024' OR B = 'el 05/03/2024' OR C = '00/00/0000'";
    // Bracketed names become double-quoted names, keeping blanks and case on SQLite.
    QTest::newRow("bracket names") << "SELECT [Razon Social], [Tc] FROM [MA_CUENTAS]"
                                   << "SELECT \"Razon Social\", \"Tc\" FROM \"MA_CUENTAS\"";
    // Nothing inside a string literal, a block comment or a line comment is rewritten, even text
    // that looks like TOP, ISNULL, LEN or a bracketed name.
    QTest::newRow("literals and comments untouched")
        << "SELECT 'TOP 1 ISNULL( LEN( [x]' /* TOP 2 */ FROM T -- ISNULL(\n"
        << "SELECT 'TOP 1 ISNULL( LEN( [x]' /* TOP 2 */ FROM T -- ISNULL(\n";
    // A doubled apostrophe stays inside the literal, so the literal does not end early; Top5 is
    // one word and not TOP.
    QTest::newRow("apostrophe doubled in a literal") << "SELECT * FROM T WHERE N = 'O''Brien' AND Top5 = 1"
                                                     << "SELECT * FROM T WHERE N = 'O''Brien' AND Top5 = 1";
    // The N prefix of a Unicode literal is dropped and its text is kept.
    QTest::newRow("unicode literal") << "SELECT * FROM T WHERE A = N'ñandú'" << "SELECT * FROM T WHERE A = 'ñandú'";
    QTest::newRow("transaction words") << "BEGIN TRAN" << "BEGIN TRANSACTION";
}

void TestDialect::rewritesForSqlite()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // This dialect has no schema lookup, so every day-first literal counts as a date.
    QCOMPARE(SqlDialect(Engine::SQLite).adapt(sql), expected);
}

void TestDialect::rewritesForPostgres_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // TOP, LEN and dates follow the SQLite rules; ISNULL turns into COALESCE instead of IFNULL.
    QTest::newRow("top") << "SELECT TOP 1 * FROM T ORDER BY A" << "SELECT * FROM T ORDER BY A LIMIT 1";
    QTest::newRow("isnull") << "SELECT ISNULL(A,'') FROM T" << "SELECT COALESCE(A,'') FROM T";
    QTest::newRow("len") << "SELECT LEN(A) FROM T" << "SELECT LENGTH(RTRIM(A)) FROM T";
    QTest::newRow("date") << "SELECT * FROM T WHERE F = '01/02/2024'" << "SELECT * FROM T WHERE F = '2024-02-01'";
    // On PostgreSQL a bracketed name that is a plain word is lower-cased inside its quotes, [Tc]
    // giving "tc", while a name with a blank keeps its case.
    QTest::newRow("plain bracket name folds") << "SELECT [Tc], [Razon Social] FROM [MA_X]"
                                              << "SELECT \"tc\", \"Razon Social\" FROM \"ma_x\"";
}

void TestDialect::rewritesForPostgres()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(SqlDialect(Engine::PostgreSQL).adapt(sql), expected);
}

void TestDialect::leavesSqlServerAndOracleAlone()
{
    // One statement carrying every construct the other engines rewrite: TOP, ISNULL, a bracketed
    // name, LEN and a day-first date.
    const QString sql = QStringLiteral("SELECT TOP 1 ISNULL([A], LEN(B)) FROM T WHERE F = '01/02/2024'");
    // Both engines get the statement back unchanged.
    QCOMPARE(SqlDialect(Engine::SqlServer).adapt(sql), sql);
    QCOMPARE(SqlDialect(Engine::Oracle).adapt(sql), sql);
}

namespace {
// Two tables as the schema describes them: declared types on SQLite, the type names
// that the driver's value types give on PostgreSQL.
DbTableInfo describedTable(const QList<QPair<QString, QString>>& columns)
{
    // exists is set so the table counts as present; each pair is a column name and its type text,
    // which may be empty.
    DbTableInfo info;
    info.exists = true;
    for (const auto& c : columns)
        info.columns << DbTableColumn{c.first, c.second};
    return info;
}

// Builds a dialect whose schema lookup knows two tables, with column types as each engine reports
// them. The hash is static because the lambda returns pointers into it that must outlive this
// call; they stay valid until the next call clears the hash.
SqlDialect dialectWithSchema(Engine engine)
{
    const bool pg = engine == Engine::PostgreSQL;
    static QHash<QString, DbTableInfo> tables;
    // Cleared on every call, so column types left by the other engine's row are replaced.
    tables.clear();
    tables.insert(QStringLiteral("ta_configuracion"),
                  describedTable({{QStringLiteral("Clave"), pg ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(50)")},
                                  {QStringLiteral("Valor"), pg ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(255)")}}));
    tables.insert(QStringLiteral("v_mv_cpte"),
                  describedTable({{QStringLiteral("Id"), pg ? QString() : QStringLiteral("INTEGER")},
                                  {QStringLiteral("Fecha"), QStringLiteral("DATE")},
                                  {QStringLiteral("Cuenta"), pg ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(15)")},
                                  {QStringLiteral("FechaEntrega"), pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME")}}));
    return SqlDialect(engine, [](const QString& name) -> const DbTableInfo* {
        // The name is lower-cased before the lookup, so V_MV_CPTE and TA_CONFIGURACION match their
        // entries; any other table gives nullptr.
        const auto it = tables.constFind(name.toLower());
        return it == tables.constEnd() ? nullptr : &it.value();
    });
}
}  // namespace

void TestDialect::rewritesDatesOnlyForDateColumns_data()
{
    // The engine is carried as an int and cast back to Engine in the test.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Every row is added once per engine, with the engine name at the start of its tag so the tags
    // stay unique.
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString e = engine == Engine::SQLite ? QStringLiteral("sqlite: ") : QStringLiteral("postgres: ");
        const auto row = [&](const char* name, const char* sql, const char* expected) {
            QTest::newRow(qPrintable(e + QLatin1String(name))) << int(engine) << QString::fromUtf8(sql)
                                                               << QString::fromUtf8(expected);
        };
        // Valor is a text column, so a date-shaped value written into it is kept as typed.
        row("insert into a text column keeps the text",
            "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('FECHA_X','07/10/2005')",
            "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('FECHA_X','07/10/2005')");
        // Without a column list the values are matched to the table's columns in order: the second
        // value lands in Valor, which is text, and is kept.
        row("insert without a column list goes by the table's order",
            "INSERT INTO TA_CONFIGURACION VALUES ('FECHA_X', '07/10/2005')",
            "INSERT INTO TA_CONFIGURACION VALUES ('FECHA_X', '07/10/2005')");
        // The same literal twice, matched by position: the one for Fecha (DATE) is rewritten and
        // the one for Cuenta (text) is kept.
        row("insert: date column rewritten, text column kept",
            "INSERT INTO V_MV_CPTE (Id, Fecha, Cuenta) VALUES (1, '07/10/2005', '07/10/2005')",
            "INSERT INTO V_MV_CPTE (Id, Fecha, Cuenta) VALUES (1, '2005-10-07', '07/10/2005')");
        row("update of a text column", "UPDATE TA_CONFIGURACION SET Valor = '07/10/2005' WHERE Clave = 'FECHA_X'",
            "UPDATE TA_CONFIGURACION SET Valor = '07/10/2005' WHERE Clave = 'FECHA_X'");
        // Columns in SET and WHERE are judged separately: FechaEntrega is a date-time, so its
        // literal is rewritten and gains seconds, while the literal compared with Cuenta stays.
        row("update of a date-time column, compare with a text column",
            "UPDATE V_MV_CPTE SET FechaEntrega = '08/03/2024 17:45' WHERE Cuenta = '01/01/2000'",
            "UPDATE V_MV_CPTE SET FechaEntrega = '2024-03-08 17:45:00' WHERE Cuenta = '01/01/2000'");
        // FECHA in capitals still finds the column Fecha, and the double blank before the first
        // literal is kept.
        row("the voucher query's date filter", "SELECT * FROM V_MV_CPTE WHERE FECHA >=  '01/03/2004' AND FECHA <= '31/03/2004'",
            "SELECT * FROM V_MV_CPTE WHERE FECHA >=  '2004-03-01' AND FECHA <= '2004-03-31'");
        // The literal may come before the column, and the column may be qualified by c, the alias
        // of V_MV_CPTE.
        row("literal first, qualified names",
            "SELECT * FROM V_MV_CPTE c WHERE '01/03/2004' <= c.Fecha AND c.Cuenta <> '01/03/2004'",
            "SELECT * FROM V_MV_CPTE c WHERE '2004-03-01' <= c.Fecha AND c.Cuenta <> '01/03/2004'");
        // Both ends of a BETWEEN take the type of the tested column, with NOT in front as well.
        row("between", "SELECT Id FROM V_MV_CPTE WHERE Fecha NOT BETWEEN '01/03/2004' AND '31/03/2004'",
            "SELECT Id FROM V_MV_CPTE WHERE Fecha NOT BETWEEN '2004-03-01' AND '2004-03-31'");
        // Each alias is resolved to its own table: t.Valor is text and keeps its literal, while
        // c.Fecha is a date and has its literal rewritten.
        row("join: each column in its table",
            "SELECT * FROM V_MV_CPTE c JOIN TA_CONFIGURACION t ON t.Clave = c.Cuenta WHERE t.Valor = '01/03/2004' "
            "AND c.Fecha = '01/03/2004'",
            "SELECT * FROM V_MV_CPTE c JOIN TA_CONFIGURACION t ON t.Clave = c.Cuenta WHERE t.Valor = '01/03/2004' "
            "AND c.Fecha = '2004-03-01'");
        // When the lookup gives nullptr, every day-first literal is rewritten, as in the rows
        // without a schema.
        row("a table the schema does not know: rewritten as before", "SELECT * FROM OTRA WHERE X = '01/03/2004'",
            "SELECT * FROM OTRA WHERE X = '2004-03-01'");
        // Id is INTEGER on SQLite, a known type that is not a date, so the literal stays; on
        // PostgreSQL its type text is empty, and a column of unknown type is rewritten.
        row("a column of another type keeps it, one of unknown type is rewritten", "UPDATE V_MV_CPTE SET Id = '01/03/2004'",
            engine == Engine::SQLite ? "UPDATE V_MV_CPTE SET Id = '01/03/2004'" : "UPDATE V_MV_CPTE SET Id = '2004-03-01'");
    }
}

void TestDialect::rewritesDatesOnlyForDateColumns()
{
    QFETCH(int, engine);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Each row builds a fresh dialect for the row's engine.
    QCOMPARE(dialectWithSchema(Engine(engine)).adapt(sql), expected);
}

void TestDialect::readsDayFirstDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    // Day-first text gives a QDate, or a QDateTime when a time follows, with seconds optional;
    // anything else gives an invalid QVariant.
    QTest::newRow("date") << "05/03/2024" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("single digits") << "5/3/2024" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("with minutes") << "05/03/2024 17:45" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(17, 45)));
    QTest::newRow("with seconds") << "05/03/2024 07:45:09" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 45, 9)));
    // February 2024 has 29 days, so day 30 is refused.
    QTest::newRow("no such day") << "30/02/2024" << QVariant();
    QTest::newRow("zeros") << "00/00/0000 00:00" << QVariant();
    QTest::newRow("two-digit year") << "05/03/24" << QVariant();
    QTest::newRow("trailing text") << "05/03/2024x" << QVariant();
    QTest::newRow("bad time") << "05/03/2024 25:00" << QVariant();
}

void TestDialect::readsDayFirstDates()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    // QCOMPARE on QVariant checks the type as well as the value, so a QDateTime where a QDate is
    // expected fails.
    QCOMPARE(DbDates::parseDayFirst(text), expected);
}

void TestDialect::readsIsoDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("date") << "2024-03-05" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date time") << "2024-03-05 17:45:00" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(17, 45)));
    // The fraction .250 is read as 250 milliseconds.
    QTest::newRow("T and fraction") << "2024-03-05T17:45:00.250"
                                    << QVariant(QDateTime(QDate(2024, 3, 5), QTime(17, 45, 0, 250)));
    // Digits and dashes laid out other than yyyy-MM-dd are not taken for a date, and neither is
    // day-first text.
    QTest::newRow("code that looks alike") << "0001-00000001" << QVariant();
    QTest::newRow("day first") << "05/03/2024" << QVariant();
}

void TestDialect::readsIsoDates()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QCOMPARE(DbDates::parseIso(text), expected);
}

// As Qt's own formatting writes them, at the ends of the year range too.
void TestDialect::writesIsoDates_data()
{
    QTest::addColumn<QDateTime>("momento");
    QTest::newRow("plain") << QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9));
    QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    // Milliseconds are left out, so 23:59:59.999 is written as 23:59:59.
    QTest::newRow("milliseconds left out") << QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999));
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0));
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(12, 0));
    QTest::newRow("before year 1") << QDateTime(QDate(-5, 6, 7), QTime(1, 2, 3));
    // For an invalid QDateTime, isoText must give whatever Qt's toString gives.
    QTest::newRow("invalid") << QDateTime();
}

void TestDialect::writesIsoDates()
{
    QFETCH(QDateTime, momento);
    // Each moment is checked as a date-time and, through date(), as a plain date, against Qt's
    // toString with the same pattern.
    QCOMPARE(DbDates::isoText(momento), momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(DbDates::isoText(momento.date()), momento.date().toString(QStringLiteral("yyyy-MM-dd")));
}

void TestDialect::findsTheSingleTable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::newRow("where") << "SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'X'" << "TA_CONFIGURACION";
    // The name comes back as written: case, schema prefix and brackets kept, alias dropped.
    QTest::newRow("small letters, alias") << "select a.* from v_mv_cpte a where a.tc = 'FA'" << "v_mv_cpte";
    QTest::newRow("schema and brackets") << "SELECT * FROM [dbo].[MA_CUENTASADIC]" << "[dbo].[MA_CUENTASADIC]";
    QTest::newRow("order by only") << "SELECT * FROM T ORDER BY A" << "T";
    // A FROM inside a bracketed sub-query does not count; the outer FROM T does.
    QTest::newRow("sub-query in the select list") << "SELECT (SELECT MAX(x) FROM U) AS m FROM T" << "T";
    // An empty result means the statement does not read exactly one named table: a join, a comma
    // list, a derived table or no FROM at all.
    QTest::newRow("join") << "SELECT * FROM T JOIN U ON T.a = U.a" << "";
    QTest::newRow("two tables") << "SELECT * FROM T, U WHERE T.a = U.a" << "";
    QTest::newRow("derived table") << "SELECT * FROM (SELECT * FROM T) x" << "";
    QTest::newRow("no from") << "SELECT 1" << "";
}

void TestDialect::findsTheSingleTable()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QCOMPARE(DbStatement::singleTable(sql), table);
}

void TestDialect::splitsScripts()
{
    // The semicolons in the quoted default, in the trigger body and its CASE literal, in the
    // comment and in 'q;r' split nothing, and the empty statement left by ;; and the trailing
    // blanks give no part.
    const QString script = QStringLiteral(
        "CREATE TABLE a (x TEXT DEFAULT ';');\n"
        "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE a SET x = CASE WHEN 1 THEN 'y;' END; SELECT 1; END;\n"
        "-- a comment; with a semicolon\n"
        "INSERT INTO a VALUES ('q;r');;  ");
    const QStringList parts = DbStatement::split(script);
    QCOMPARE(parts.size(), 3);
    // Each part loses its closing semicolon.
    QCOMPARE(parts.at(0), QStringLiteral("CREATE TABLE a (x TEXT DEFAULT ';')"));
    QVERIFY(parts.at(1).startsWith(QLatin1String("CREATE TRIGGER")));
    // The trigger keeps the semicolons inside its BEGIN...END body; only the one after END ends
    // it.
    QVERIFY(parts.at(1).endsWith(QLatin1String("SELECT 1; END")));
    // A comment line stays at the head of the statement that follows it.
    QCOMPARE(parts.at(2), QStringLiteral("-- a comment; with a semicolon\nINSERT INTO a VALUES ('q;r')"));
}

void TestDialect::addsTrailingColumn()
{
    // The extra column goes just before the outer FROM as a blank, a comma, a blank and the text,
    // leaving ORDER BY as it was.
    QCOMPARE(DbStatement::withTrailingColumn(QStringLiteral("SELECT * FROM T ORDER BY 1"), QStringLiteral("rowid AS r")),
             QStringLiteral("SELECT * , rowid AS r FROM T ORDER BY 1"));
    // The FROM of a sub-query in the select list is skipped over.
    QCOMPARE(DbStatement::withTrailingColumn(QStringLiteral("SELECT (SELECT MAX(a) FROM U) m FROM T"), QStringLiteral("rowid")),
             QStringLiteral("SELECT (SELECT MAX(a) FROM U) m , rowid FROM T"));
    // With DISTINCT, or with a leading WITH, the result is empty, meaning no column was added.
    QCOMPARE(DbStatement::withTrailingColumn(QStringLiteral("SELECT DISTINCT a FROM T"), QStringLiteral("rowid")), QString());
    QCOMPARE(DbStatement::withTrailingColumn(QStringLiteral("WITH x AS (SELECT 1) SELECT * FROM x"), QStringLiteral("rowid")),
             QString());
}

// Here 2000 copies of one statement, each ending in a semicolon, are adapted in a single call.
void TestDialect::rewritesEveryStatementOfALongScript()
{
    // Each statement's LIMIT lands before its own ";", not at the end of the script.
    QString small = QStringLiteral("SELECT TOP 1 * FROM T WHERE F = '01/02/2024' AND ISNULL(A,0) = LEN(B);");
    QString big;
    for (int i = 0; i < 2000; ++i)
        big += small;
    const QString out = SqlDialect(Engine::SQLite).adapt(big);
    // Counting "LIMIT 1;" shows that each copy got its own LIMIT before its own semicolon;
    // counting the ISO literal shows that every date was rewritten.
    QCOMPARE(out.count(QLatin1String("LIMIT 1;")), 2000);
    QCOMPARE(out.count(QLatin1String("'2024-02-01'")), 2000);
}

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
