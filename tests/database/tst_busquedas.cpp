// The small table lookups on a real SQLite file: the statement of each data type,
// the conditions, the result set left open, the failures.
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Each test gets a fresh DB_Dll singleton and its own SQLite file, built in init and torn down in
// cleanup, so flags such as gEsAdmin and the recorded statements never carry over between rows.
class TestBusquedas : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> m_carpeta;

private slots:
    void init()
    {
        // The singleton is released before anything else so that a connection or flag left by the
        // previous test is gone before the new file is opened.
        DB_Dll::release();
        m_carpeta = std::make_unique<TempFolder>();
        const QString archivo = m_carpeta->file(QStringLiteral("ventas.db"));
        {
            // The separate "fixture" connection only builds the file; the inner block ends its
            // handle before removeDatabase, which Qt warns about while a handle to that connection
            // still exists.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(archivo);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE ma_cuentasadic (Codigo TEXT, Clave TEXT, Saldo REAL, Alta DATE)")));
            // The rows are chosen for the lookups: one code stored with blanks around it, one row
            // with a NULL key and a zero balance, one code with an apostrophe (doubled inside the
            // SQL literal) and a NULL date.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO ma_cuentasadic VALUES ('  C001 ', 'K1', 10.5, '2005-10-07'), "
                                          "('C002', NULL, 0, '2005-10-08'), ('O''Hara', 'K3', 7, NULL)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE MA_CUENTAS (Codigo TEXT, Nombre TEXT)")));
            // The view's WHERE 0 = 1 keeps it always empty, so a lookup that goes through it finds
            // nothing even though MA_CUENTAS holds C001.
            QVERIFY(q.exec(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT Codigo, Nombre FROM MA_CUENTAS WHERE 0 = 1")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('C001', 'Secreta')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        DB_Dll& db = DB_Dll::instance();
        // Server=sqlite with the file as the database makes DB_Dll open this real file, as the
        // state check below shows. The false arguments skip the access dialog and the
        // administrator check, and 3 is the cursor location.
        db.OpenServerADODB(false, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + archivo +
                                         QStringLiteral(";UId=;Pwd=;"), false);
        QVERIFY(db.gOpenFlag);
        QCOMPARE(db.gCnn->state(), 1);
        // With recording on, gSentencias keeps each statement's exact text, which every lookup
        // test compares character by character.
        db.gRegistrarSentencias = true;
    }
    void cleanup()
    {
        // The singleton is released before the folder goes, so the SQLite file is closed before it
        // is deleted.
        DB_Dll::release();
        m_carpeta.reset();
    }

    void existe_data();
    void existe();
    void existeDejaAbiertoElResultado();
    void existeFallido_data();
    void existeFallido();
    void datos_data();
    void datos();
    void datosFallido();
};

void TestBusquedas::existe_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<bool>("esAdmin");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<bool>("existe");

    const QString t = QStringLiteral("ma_cuentasadic");
    // Type 8 (text) trims the value, doubles its quotes and compares with LTRIM(RTRIM(field));
    // this form has two blanks after TOP 1. Example: " C001" becomes 'C001' and matches the row
    // stored as "  C001 ".
    QTest::newRow("text, stored with blanks") << t << " C001" << "Codigo" << QVariant(8) << "" << true
        << "SELECT TOP 1  * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='C001'" << true;
    QTest::newRow("text, none") << t << "C009" << "Codigo" << QVariant(8) << "" << true
        << "SELECT TOP 1  * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='C009'" << false;
    QTest::newRow("text with an apostrophe") << t << "O'Hara" << "Codigo" << QVariant(8) << "" << true
        << "SELECT TOP 1  * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='O''Hara'" << true;
    // Every quote in the input is doubled, so the whole input stays one literal and no row
    // matches.
    QTest::newRow("text that tries to widen the search") << t << "x' OR '1'='1" << "Codigo" << QVariant(8) << "" << true
        << "SELECT TOP 1  * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='x'' OR ''1''=''1'" << false;
    QTest::newRow("double") << t << "10.5" << "Saldo" << QVariant(5) << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Saldo = 10.5" << true;
    // A type code given as the text "3" acts as a numeric type; the value " 7 " is trimmed to 7.
    QTest::newRow("integer given as text code") << t << " 7 " << "Saldo" << QVariant(QStringLiteral("3")) << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Saldo = 7" << true;
    // A value that is not a number, given with a numeric type, becomes 0, which matches the row
    // whose balance is 0.
    QTest::newRow("number that is not one") << t << "abc" << "Saldo" << QVariant(4) << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Saldo = 0" << true;
    // For the date type the quoted value is placed as given, blanks included, and the expected
    // statement still finds the row.
    QTest::newRow("date") << t << " '07/10/2005' " << "Alta" << QVariant(7) << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Alta = '07/10/2005' " << true;
    // With no type the value goes in unchanged, so the caller supplies its own quotes.
    QTest::newRow("no type: value as given") << t << "'C002'" << "Codigo" << QVariant() << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Codigo = 'C002'" << true;
    // A non-empty condition replaces the value lookup entirely; without its own "where" it is put
    // after WHERE.
    QTest::newRow("condition without WHERE") << t << "ignored" << "Codigo" << QVariant(8) << "Codigo = 'C002'" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Codigo = 'C002'" << true;
    // A condition that contains "where" is put straight after the table name, which lets it bring
    // an alias such as M.
    QTest::newRow("condition with WHERE") << t << "ignored" << "Codigo" << QVariant(8) << "M where M.Codigo = 'C003'"
        << true << "SELECT TOP 1 * FROM ma_cuentasadic M where M.Codigo = 'C003'" << false;
    // For a non-administrator the table name gets the SS_ prefix and is read through the empty
    // view, so the lookup fails even though the table itself has C001.
    QTest::newRow("non-administrator reads the synonym") << "MA_CUENTAS" << "C001" << "Codigo" << QVariant(8) << ""
        << false << "SELECT TOP 1  * FROM SS_MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='C001'" << false;
    QTest::newRow("administrator reads the table") << "MA_CUENTAS" << "C001" << "Codigo" << QVariant(8) << ""
        << true << "SELECT TOP 1  * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='C001'" << true;
}

void TestBusquedas::existe()
{
    QFETCH(QString, tabla);
    QFETCH(QString, valor);
    QFETCH(QString, campo);
    QFETCH(QVariant, tipo);
    QFETCH(QString, condicion);
    QFETCH(bool, esAdmin);
    QFETCH(QString, sentencia);
    QFETCH(bool, existe);
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = esAdmin;
    // With nullptr no result set is handed back; a successful lookup must also show no dialogue.
    QCOMPARE(db.ExisteEnTabla(tabla, valor, campo, nullptr, tipo, condicion), existe);
    QCOMPARE(db.gSentencias, QStringList{sentencia});
    QCOMPARE(prompts.count(), 0);
}

// A Recordset passed in is left open on the row found, and the same object can be reused by later
// lookups.
void TestBusquedas::existeDejaAbiertoElResultado()
{
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    Recordset rs;
    QVERIFY(db.ExisteEnTabla(QStringLiteral("ma_cuentasadic"), QStringLiteral("C002"), QStringLiteral("Codigo"), &rs, 8));
    QCOMPARE(rs.state(), 1);
    QCOMPARE(rs.value(QStringLiteral("Saldo")).toDouble(), 0.0);
    // Used again, the same result set is closed and opened on the new row.
    QVERIFY(db.ExisteEnTabla(QStringLiteral("ma_cuentasadic"), QStringLiteral("C001"), QStringLiteral("Codigo"), &rs, 8));
    QCOMPARE(rs.value(QStringLiteral("Clave")).toString(), QStringLiteral("K1"));
    // On a miss the result set stays open (state 1) but is at end of file.
    QVERIFY(!db.ExisteEnTabla(QStringLiteral("ma_cuentasadic"), QStringLiteral("C009"), QStringLiteral("Codigo"), &rs, 8));
    QCOMPARE(rs.state(), 1);
    QVERIFY(rs.eof());
}

// Each row is the sequence of answers given to the abort/retry/ignore dialogue shown when the
// lookup statement fails.
void TestBusquedas::existeFallido_data()
{
    QTest::addColumn<QList<int>>("respuestas");
    QTest::newRow("abort") << QList<int>{Vb::Abort};
    QTest::newRow("retry then abort") << QList<int>{Vb::Retry, Vb::Abort};
    QTest::newRow("ignore") << QList<int>{Vb::Ignore};
}

void TestBusquedas::existeFallido()
{
    QFETCH(QList<int>, respuestas);
    ScriptedPrompts prompts;
    // Each failed attempt takes one queued answer; Retry runs the statement again, which fails
    // again and asks once more.
    for (int r : respuestas)
        Prompts::queueAnswer(r);
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    QVERIFY(!db.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"), QStringLiteral("Codigo"), nullptr, 8));
    // One dialogue per answer: Retry leads to another attempt, while Abort and Ignore both end the
    // lookup, and every case returns false.
    QCOMPARE(prompts.count(), respuestas.size());
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al Operador"));
    QVERIFY(prompts.lastText().contains(QStringLiteral("NO_EXISTE")));
    QCOMPARE(prompts.last().buttons, int(Vb::AbortRetryIgnore));
    QCOMPARE(prompts.last().icon, int(Vb::Critical));
}

void TestBusquedas::datos_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("devuelto");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<bool>("usaTrim");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("resultado");

    // DatosTabla writes one blank after TOP 1 and one after the text literal; the value of the
    // column named second is returned.
    QTest::newRow("customer key, trimmed") << " C001" << "Clave" << "Codigo" << QVariant(8) << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='C001' " << "K1";
    // Without trimming, the column's stored blanks keep 'C001' from matching, so an empty but
    // valid value comes back.
    QTest::newRow("untrimmed column misses blanks") << "C001" << "Clave" << "Codigo" << QVariant(8) << "" << false
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Codigo ='C001' " << "";
    // A NULL column also gives an empty string, still as a valid QVariant (checked after the
    // call).
    QTest::newRow("null value") << "C002" << "Clave" << "Codigo" << QVariant(8) << "" << false
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Codigo ='C002' " << "";
    QTest::newRow("apostrophe") << "O'Hara" << "Clave" << "Codigo" << QVariant(8) << "" << true
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='O''Hara' " << "K3";
    // A condition is joined with " AND ", giving two blanks after the literal's own trailing
    // blank.
    QTest::newRow("condition joined with AND") << "C002" << "Saldo" << "Codigo" << QVariant(8) << "Saldo = 0" << false
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Codigo ='C002'  AND Saldo = 0" << "0";
    // A condition of only blanks is not joined with AND but appended as is, leaving four blanks at
    // the end.
    QTest::newRow("condition of blanks appended alone") << "C002" << "Saldo" << "Codigo" << QVariant(8) << "   " << false
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Codigo ='C002'    " << "0";
    QTest::newRow("number") << "7" << "Codigo" << "Saldo" << QVariant(5) << "" << false
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Saldo = 7" << "O'Hara";
    // Type 0 puts the value in raw, so it can carry more conditions; the returned code keeps the
    // blanks it was stored with.
    QTest::newRow("no type") << "10.5 AND Clave = 'K1'" << "Codigo" << "Saldo" << QVariant(0) << "" << false
        << "SELECT TOP 1 * FROM ma_cuentasadic WHERE Saldo = 10.5 AND Clave = 'K1'" << "  C001 ";
}

void TestBusquedas::datos()
{
    QFETCH(QString, valor);
    QFETCH(QString, devuelto);
    QFETCH(QString, campo);
    QFETCH(QVariant, tipo);
    QFETCH(QString, condicion);
    QFETCH(bool, usaTrim);
    QFETCH(QString, sentencia);
    QFETCH(QString, resultado);
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    const QVariant r = db.DatosTabla(QStringLiteral("ma_cuentasadic"), valor, devuelto, campo, tipo, condicion, usaTrim);
    QCOMPARE(r.toString(), resultado);
    // Found-but-empty results are valid, which is what separates them from the failure case below.
    QVERIFY(r.isValid());
    QCOMPARE(db.gSentencias, QStringList{sentencia});
    QCOMPARE(prompts.count(), 0);
}

void TestBusquedas::datosFallido()
{
    ScriptedPrompts prompts;
    prompts.answers({Vb::Abort});
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    const QVariant r = db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"), QStringLiteral("Clave"),
                                     QStringLiteral("Codigo"), 8, QString(), true);
    // A failed lookup returns an invalid QVariant rather than an empty string.
    QVERIFY(!r.isValid());
    QCOMPARE(prompts.count(), 1);  // the open's own error dialogue, nothing after it
    QVERIFY(prompts.lastTitle().endsWith(QStringLiteral("AbrirRecordset -  Aviso al operador!!! ")));
}

QTEST_GUILESS_MAIN(TestBusquedas)
#include "tst_busquedas.moc"
