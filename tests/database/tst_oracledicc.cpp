// SQL Server statements translated into Oracle's dialect, blanks left as the rules leave them.
#include "DB_Dll.h"
#include <QTest>

namespace {
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u;Password=p;");
}

class TestOracleDicc : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test row: the singleton is released and the Oracle connection string is set
    // again. A row that changes gConnString, as sqlServerSinCambios does, therefore leaves nothing
    // behind for the next row.
    void init()
    {
        DB_Dll::release();
        DB_Dll::instance().gConnString = kOracle;
    }
    void cleanupTestCase() { DB_Dll::release(); }

    void traduccion_data();
    void traduccion();
    void sqlServerSinCambios_data();
    void sqlServerSinCambios();
    void topSinNadaTrasElNumeroFalla();
};

void TestOracleDicc::traduccion_data()
{
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperada");

    // Single words.
    QTest::newRow("len alone") << "len" << "LENGTH";
    // Matching ignores case, and a word that is already LENGTH comes back as it is.
    QTest::newRow("LEN alone") << "LEN" << "LENGTH";
    QTest::newRow("LENGTH alone") << "LENGTH" << "LENGTH";
    QTest::newRow("another word") << "Codigo" << "Codigo";
    // A lone bracketed word is returned unchanged, while brackets inside a statement become double
    // quotes, as the brackets row shows.
    QTest::newRow("a single bracketed word is left alone") << "[Codigo]" << "[Codigo]";

    // Row limit.
    QTest::newRow("top without where")
        << "SELECT TOP 5 * FROM T" << "SELECT  * FROM T  WHERE ROWNUM <= 5  ";
    QTest::newRow("top in lower case")
        << "select top 5 * from t" << "select  * from t  WHERE ROWNUM <= 5  ";
    // With a WHERE already present, the limit joins it as AND ROWNUM <= n, placed ahead of ORDER
    // BY, and the blanks left by the removed TOP stay.
    QTest::newRow("top with where and order by")
        << "SELECT TOP 10 A, B FROM T WHERE X = 1 ORDER BY A"
        << "SELECT  A, B FROM T WHERE X = 1    AND ROWNUM <= 10  ORDER BY A";
    // With GROUP BY and no WHERE, a new WHERE ROWNUM clause goes in ahead of GROUP BY rather than
    // at the end.
    QTest::newRow("top with group by and order by")
        << "SELECT TOP 3 V, SUM(I) FROM T GROUP BY V ORDER BY V"
        << "SELECT  V, SUM(I) FROM T    WHERE ROWNUM <= 3  GROUP BY V ORDER BY V ";
    QTest::newRow("no top, no limit")
        << "SELECT A FROM T WHERE X = 1 ORDER BY A" << "SELECT A FROM T WHERE X = 1 ORDER BY A";

    // LEN with zero to four blanks before its bracket.
    QTest::newRow("len bracket") << "SELECT LEN(A) FROM T" << "SELECT LENGTH(A) FROM T";
    QTest::newRow("len one blank") << "SELECT len (A) FROM T" << "SELECT LENGTH(A) FROM T";
    // Up to four blanks between LEN and its bracket are absorbed into LENGTH(; the five-blank row
    // below is left untouched.
    QTest::newRow("len four blanks") << "SELECT LEN    (A) FROM T" << "SELECT LENGTH(A) FROM T";
    QTest::newRow("len five blanks") << "SELECT LEN     (A) FROM T" << "SELECT LEN     (A) FROM T";
    // LEN is replaced only as a whole word, so MAXLEN keeps its letters.
    QTest::newRow("len inside a word") << "SELECT MAXLEN(A) FROM T" << "SELECT MAXLEN(A) FROM T";

    // Brackets.
    QTest::newRow("brackets") << "SELECT [Codigo] FROM [Mi Tabla]" << "SELECT \"Codigo\" FROM \"Mi Tabla\"";

    // Date literals.
    QTest::newRow("year-first date, other literal kept")
        << "SELECT * FROM T WHERE 'a' = '2005-10-07'"
        << "SELECT * FROM T WHERE 'a' = TO_DATE('07/10/2005','DD/MM/YYYY')";
    // A one-digit day is padded, so 7/10/2005 becomes 07/10/2005, and every occurrence of the
    // literal is replaced.
    QTest::newRow("day-first date used twice")
        << "SELECT * FROM T WHERE F >= '7/10/2005' AND G <= '7/10/2005'"
        << "SELECT * FROM T WHERE F >= TO_DATE('07/10/2005','DD/MM/YYYY') AND G <= TO_DATE('07/10/2005','DD/MM/YYYY')";
    // The time part is dropped; only the day reaches TO_DATE.
    QTest::newRow("date with a time keeps the day")
        << "SELECT * FROM T WHERE F = '07/10/2005 10:30:00'"
        << "SELECT * FROM T WHERE F = TO_DATE('07/10/2005','DD/MM/YYYY')";
    QTest::newRow("already a TO_DATE")
        << "SELECT * FROM T WHERE F = TO_DATE('07/10/2005','DD/MM/YYYY')"
        << "SELECT * FROM T WHERE F = TO_DATE('07/10/2005','DD/MM/YYYY')";
    // 31/02/2005 is not a real day and '12' is not a date, so both literals stay quoted text.
    QTest::newRow("not a date")
        << "SELECT * FROM T WHERE F = '31/02/2005' AND N = '12'"
        << "SELECT * FROM T WHERE F = '31/02/2005' AND N = '12'";

    // Functions.
    QTest::newRow("charindex") << "SELECT CHARINDEX('a', B) FROM T" << "SELECT InStr('a', B) FROM T";
    // Only CONVERT to NVARCHAR with style 103 becomes TO_CHAR with the DD/MM/YYYY mask.
    QTest::newRow("convert to text with style 103")
        << "SELECT CONVERT(NVARCHAR,F,103) FROM T" << "SELECT TO_CHAR(F,'DD/MM/YYYY') FROM T";
    QTest::newRow("convert to number") << "SELECT CONVERT(INT,C) FROM T" << "SELECT TO_NUMBER(C) FROM T";
    // A bare 103 elsewhere, whether as an argument or a compared value, is not a date style and
    // stays.
    QTest::newRow("103 outside TO_CHAR")
        << "SELECT ROUND(X,103) FROM T WHERE ID = 103" << "SELECT ROUND(X,103) FROM T WHERE ID = 103";
    QTest::newRow("103 with no bracket before it") << "SELECT 103 FROM T" << "SELECT 103 FROM T";
    QTest::newRow("isnull and substring")
        << "SELECT ISNULL(A,0), SUBSTRING(A,1,2) FROM T" << "SELECT NVL(A,0), SUBSTR(A,1,2) FROM T";

    // Empty-text comparisons.
    QTest::newRow("empty text after where")
        << "SELECT * FROM T WHERE NOMBRE = ''" << "SELECT * FROM T WHERE NOMBRE  IS NULL ";
    // The comparison is found with or without a blank before the equals sign, and each one after
    // WHERE is replaced.
    QTest::newRow("empty text without blank")
        << "SELECT * FROM T WHERE A='' AND B = ''" << "SELECT * FROM T WHERE A IS NULL  AND B  IS NULL ";
    // Only comparisons after WHERE become IS NULL; the assignment in SET keeps its empty text.
    QTest::newRow("empty text before where untouched")
        << "UPDATE T SET A = '' WHERE B = ''" << "UPDATE T SET A = '' WHERE B  IS NULL ";
    QTest::newRow("empty text without where untouched") << "UPDATE T SET A = ''" << "UPDATE T SET A = ''";

    // The rules combine: the TOP limit is appended after the IS NULL rewrite, and the empty text
    // inside NVL is not a comparison, so it stays.
    QTest::newRow("several rules together")
        << "SELECT TOP 1 [Nombre] FROM T WHERE LEN(Nombre) > 0 AND ISNULL(F,'') = ''"
        << "SELECT  \"Nombre\" FROM T WHERE LENGTH(Nombre) > 0 AND NVL(F,'')  IS NULL   AND ROWNUM <= 1  ";
}

void TestOracleDicc::traduccion()
{
    QFETCH(QString, sentencia);
    QFETCH(QString, esperada);
    // ORACLE_Dicc returns the translated text; the stored connection string decides whether any
    // rule applies.
    QCOMPARE(DB_Dll::instance().ORACLE_Dicc(sentencia), esperada);
}

void TestOracleDicc::sqlServerSinCambios_data()
{
    QTest::addColumn<QString>("sentencia");
    QTest::newRow("top") << "SELECT TOP 5 * FROM [T] WHERE F = '2005-10-07' AND N = ''";
    QTest::newRow("len") << "len";
    QTest::newRow("functions") << "SELECT ISNULL(A,0), CONVERT(NVARCHAR,F,103) FROM T";
}

void TestOracleDicc::sqlServerSinCambios()
{
    QFETCH(QString, sentencia);
    DB_Dll& db = DB_Dll::instance();
    // With a SQL Server connection string set after init, ORACLE_Dicc must return every statement
    // exactly as given, TOP, brackets and dates included.
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV1;Database =VENTAS;UId=u;Pwd=p;");
    QCOMPARE(db.ORACLE_Dicc(sentencia), sentencia);
}

void TestOracleDicc::topSinNadaTrasElNumeroFalla()
{
    // A TOP whose number has nothing after it raises AppError instead of returning text.
    QVERIFY_THROWS_EXCEPTION(AppError, DB_Dll::instance().ORACLE_Dicc(QStringLiteral("SELECT TOP 5")));
}

QTEST_GUILESS_MAIN(TestOracleDicc)
#include "tst_oracledicc.moc"
