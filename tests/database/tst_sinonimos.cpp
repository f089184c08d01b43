// Non-administrators read the sensitive tables through their "SS_" synonyms.
#include "DB_Dll.h"
#include <QTest>

class TestSinonimos : public QObject {
    Q_OBJECT

private slots:
    // Calls DB_Dll::release before each test function, and cleanupTestCase calls it once more
    // after the last, so every test function takes DB_Dll::instance() only after a release and
    // sets gEsAdmin itself before calling SS_TSinonimos.
    void init() { DB_Dll::release(); }
    void cleanupTestCase() { DB_Dll::release(); }

    void cadaReemplazo_data();
    void cadaReemplazo();
    void casos_data();
    void casos();
};

// Builds two rows per table entry. Each pattern sits between "SELECT 1 FROM X" and "Y = 1", so "
// MA_CUENTAS " gives "SELECT 1 FROM X MA_CUENTAS Y = 1" and expects "SELECT 1 FROM X SS_MA_CUENTAS
// Y = 1". The lower-case row expects the same output, so the match ignores letter case but the
// result keeps the table's upper-case spelling.
void TestSinonimos::cadaReemplazo_data()
{
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperada");

    // Every pattern with its synonym, each placed inside a statement; in its own spelling and in lower case.
    const QList<QPair<QString, QString>> tabla = {
        {" MA_CUENTAS ", " SS_MA_CUENTAS "},
        {"(MA_CUENTAS ", "(SS_MA_CUENTAS "},
        {" MA_CUENTAS.", " SS_MA_CUENTAS."},
        {"(MA_CUENTAS.", "(SS_MA_CUENTAS."},
        {",MA_CUENTAS.", ",SS_MA_CUENTAS."},
        {"{MA_CUENTAS.", "{SS_MA_CUENTAS."},
        {"@Admin_MA_CUENTAS", "MA_CUENTAS"},
        {" V_TA_DEPOSITO ", " SS_V_TA_DEPOSITO "},
        {"(V_TA_DEPOSITO ", "(SS_V_TA_DEPOSITO "},
        {" V_TA_DEPOSITO.", " SS_V_TA_DEPOSITO."},
        {"(V_TA_DEPOSITO.", "(SS_V_TA_DEPOSITO."},
        {",V_TA_DEPOSITO.", ",SS_V_TA_DEPOSITO."},
        {" MV_ASIENTOS ", " SS_MV_ASIENTOS "},
        {"(MV_ASIENTOS ", "(SS_MV_ASIENTOS "},
        {" MV_ASIENTOS.", " SS_MV_ASIENTOS."},
        {"(MV_ASIENTOS.", "(SS_MV_ASIENTOS."},
        {",MV_ASIENTOS.", ",SS_MV_ASIENTOS."},
        {" V_TA_FAMILIAS ", " SS_V_TA_FAMILIAS "},
        {"(V_TA_FAMILIAS ", "(SS_V_TA_FAMILIAS "},
        {" V_TA_FAMILIAS.", " SS_V_TA_FAMILIAS."},
        {"(V_TA_FAMILIAS.", "(SS_V_TA_FAMILIAS."},
        {",V_TA_FAMILIAS.", ",SS_V_TA_FAMILIAS."},
        {" V_TA_CAJAS ", " SS_V_TA_CAJAS "},
        {"(V_TA_CAJAS ", "(SS_V_TA_CAJAS "},
        {" V_TA_CAJAS.", " SS_V_TA_CAJAS."},
        {"(V_TA_CAJAS.", "(SS_V_TA_CAJAS."},
        {",V_TA_CAJAS.", ",SS_V_TA_CAJAS."},
        {" AC_CUENTASDIARIO ", " SS_AC_CUENTASDIARIO "},
        {"(AC_CUENTASDIARIO ", "(SS_AC_CUENTASDIARIO "},
        {" AC_CUENTASDIARIO.", " SS_AC_CUENTASDIARIO."},
        {"(AC_CUENTASDIARIO.", "(SS_AC_CUENTASDIARIO."},
        {",AC_CUENTASDIARIO.", ",SS_AC_CUENTASDIARIO."},
        {" AC_CUENTASDIARIO_CCOSTO ", " SS_AC_CUENTAS_DIARIO_CCOSTO "},
        {"(AC_CUENTASDIARIO_CCOSTO ", "(SS_AC_CUENTAS_DIARIO_CCOSTO "},
        {" AC_CUENTASDIARIO_CCOSTO.", " SS_AC_CUENTAS_DIARIO_CCOSTO."},
        {"(AC_CUENTASDIARIO_CCOSTO.", "(SS_AC_CUENTAS_DIARIO_CCOSTO."},
        {",AC_CUENTASDIARIO_CCOSTO.", ",SS_AC_CUENTAS_DIARIO_CCOSTO."},
    };
    // Stops the data function if an entry is added or dropped without updating the count.
    // MA_CUENTAS has 7 entries, its brace form and @Admin_ prefix included, and each of the other
    // six tables has 5, giving 7 + 30 = 37.
    QCOMPARE(tabla.size(), 37);
    for (int i = 0; i < tabla.size(); ++i) {
        const QString& buscado = tabla.at(i).first;
        const QString& sinonimo = tabla.at(i).second;
        // The 1-based index and the pattern name the row, so a failure reports which boundary form
        // broke.
        QTest::addRow("%d %s", i + 1, qPrintable(buscado))
            << QStringLiteral("SELECT 1 FROM X") + buscado + QStringLiteral("Y = 1")
            << QStringLiteral("SELECT 1 FROM X") + sinonimo + QStringLiteral("Y = 1");
        // For the @Admin_ entry this row feeds "@admin_ma_cuentas" and still expects "MA_CUENTAS",
        // so the prefix is stripped without regard to case and the name comes out upper-case.
        QTest::addRow("%d %s in lower case", i + 1, qPrintable(buscado))
            << QStringLiteral("SELECT 1 FROM X") + buscado.toLower() + QStringLiteral("Y = 1")
            << QStringLiteral("SELECT 1 FROM X") + sinonimo + QStringLiteral("Y = 1");
    }
}

void TestSinonimos::cadaReemplazo()
{
    QFETCH(QString, sentencia);
    QFETCH(QString, esperada);
    DB_Dll& db = DB_Dll::instance();
    // Every expectation in cadaReemplazo_data is for a non-administrator; the administrator path
    // is covered only by the first row of casos.
    db.gEsAdmin = false;
    QCOMPARE(db.SS_TSinonimos(sentencia), esperada);
}

void TestSinonimos::casos_data()
{
    QTest::addColumn<bool>("esAdmin");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperada");

    // Both the "@Admin_" and "@ADMIN_" spellings are removed, and MA_CUENTAS is left as written
    // because the caller is an administrator.
    QTest::newRow("administrator keeps the tables, loses the prefixes")
        << true << "SELECT @Admin_X.col, M.A FROM @ADMIN_T, MA_CUENTAS M WHERE X = 1"
        << "SELECT X.col, M.A FROM T, MA_CUENTAS M WHERE X = 1";
    QTest::newRow("non-administrator reads the synonym")
        << false << "SELECT * FROM MA_CUENTAS WHERE X = 1" << "SELECT * FROM SS_MA_CUENTAS WHERE X = 1";
    QTest::newRow("prefix forces the real table")
        << false << "SELECT * FROM @Admin_MA_CUENTAS WHERE X = 1" << "SELECT * FROM MA_CUENTAS WHERE X = 1";
    QTest::newRow("prefix forces the real table of another synonym")
        << false << "SELECT * FROM @admin_V_TA_CAJAS WHERE X = 1" << "SELECT * FROM V_TA_CAJAS WHERE X = 1";
    // Each pattern needs a space or a dot after the name. A name at the end of the text, or one
    // followed by "\r\n" in the next row, matches none of them and is left as it is.
    QTest::newRow("name at the very end")
        << false << "SELECT * FROM MA_CUENTAS" << "SELECT * FROM MA_CUENTAS";
    QTest::newRow("name followed by a line break")
        << false << "SELECT * FROM MV_ASIENTOS\r\nWHERE X = 1" << "SELECT * FROM MV_ASIENTOS\r\nWHERE X = 1";
    // Only MA_CUENTAS has a pattern that starts with "{". The next row shows MV_ASIENTOS inside
    // braces staying unchanged.
    QTest::newRow("brace before MA_CUENTAS")
        << false << "{MA_CUENTAS.Codigo} = 'A'" << "{SS_MA_CUENTAS.Codigo} = 'A'";
    QTest::newRow("brace before another table")
        << false << "{MV_ASIENTOS.Fecha} = 'A'" << "{MV_ASIENTOS.Fecha} = 'A'";
    // The character before the name is "_", not a space, "(" or ",", so no pattern starts there.
    QTest::newRow("longer name not touched")
        << false << "SELECT * FROM X_MA_CUENTAS WHERE X = 1" << "SELECT * FROM X_MA_CUENTAS WHERE X = 1";
    QTest::newRow("several tables in one statement")
        << false << "SELECT A.X FROM MA_CUENTAS C, MV_ASIENTOS A WHERE C.Id = A.Id AND (V_TA_CAJAS.Id = 1)"
        << "SELECT A.X FROM SS_MA_CUENTAS C, SS_MV_ASIENTOS A WHERE C.Id = A.Id AND (SS_V_TA_CAJAS.Id = 1)";
    // The synonym adds an underscore that the table name lacks, exactly as listed in the
    // replacement table.
    QTest::newRow("cost-centre synonym spelled with its extra underscore")
        << false << "SELECT * FROM AC_CUENTASDIARIO_CCOSTO WHERE X = 1"
        << "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO WHERE X = 1";
    // " AC_CUENTASDIARIO " needs a space after the name, so it does not match the start of
    // AC_CUENTASDIARIO_CCOSTO. Each name therefore gets its own synonym.
    QTest::newRow("daily accounts and their cost centres side by side")
        << false << "SELECT * FROM AC_CUENTASDIARIO D JOIN AC_CUENTASDIARIO_CCOSTO C ON 1=1"
        << "SELECT * FROM SS_AC_CUENTASDIARIO D JOIN SS_AC_CUENTAS_DIARIO_CCOSTO C ON 1=1";
    QTest::newRow("a table that has no synonym")
        << false << "SELECT * FROM MV_CPTE WHERE X = 1" << "SELECT * FROM MV_CPTE WHERE X = 1";
}

void TestSinonimos::casos()
{
    QFETCH(bool, esAdmin);
    QFETCH(QString, sentencia);
    QFETCH(QString, esperada);
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = esAdmin;
    // The copy taken before the call lets the second QCOMPARE require that sentencia is unchanged
    // after SS_TSinonimos returns its result.
    const QString original = sentencia;
    QCOMPARE(db.SS_TSinonimos(sentencia), esperada);
    QCOMPARE(sentencia, original);
}

QTEST_GUILESS_MAIN(TestSinonimos)
#include "tst_sinonimos.moc"
