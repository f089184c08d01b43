// Scripts sent to an Oracle connection run statement by statement, with the
// transaction commands made calls on the connection.
#include "ConexionGrabadora.h"
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QTest>

namespace {
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u;Password=p;");
}

class TestScriptOracle : public QObject {
    Q_OBJECT

    ConexionGrabadora* m_cn = nullptr;

    // Runs the script through EjecutaConsultaSQL; returns what is left in the caller's variable.
    QString ejecutar(const QString& script, long& filas)
    {
        // EjecutaConsultaSQL takes the script by reference and leaves in it what it did not run,
        // which is empty when every statement ran, so a copy is passed.
        QString s = script;
        DB_Dll::instance().EjecutaConsultaSQL(s, filas);
        return s;
    }

private slots:
    void init()
    {
        DB_Dll::release();
        DB_Dll& db = DB_Dll::instance();
        db.gConnString = kOracle;
        // With gEsAdmin set, table names are kept as written, so the expected calls show no
        // synonym views.
        db.gEsAdmin = true;
        // m_cn keeps a raw pointer to the recording connection before ownership moves into gCnn;
        // it stays usable until the next init releases the singleton.
        auto cn = std::make_unique<ConexionGrabadora>(kOracle);
        m_cn = cn.get();
        db.gCnn = std::move(cn);
    }
    void cleanupTestCase() { DB_Dll::release(); }

    void guion_data();
    void guion();
    void sentenciaFallidaDetieneElGuion();
    void falloDentroDeTransaccionLaDeshace();
    void falloVisibleSalvoConTrans_data();
    void falloVisibleSalvoConTrans();
    void aviso265929SeBorraSolo_data();
    void aviso265929SeBorraSolo();
};

void TestScriptOracle::guion_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("llamadas");
    QTest::addColumn<QString>("resto");

    // Each statement becomes one EXEC call, while the transaction words become BEGIN and COMMIT
    // calls on the connection instead of statements.
    QTest::newRow("transaction with two statements")
        << "BEGIN TRANSACTION\r\nINSERT INTO T VALUES (1)\r\nUPDATE T SET A = 2\r\nCOMMIT TRANSACTION"
        << QStringList{"BEGIN", "EXEC INSERT INTO T VALUES (1)", "EXEC UPDATE T SET A = 2", "COMMIT"} << "";
    // The short form TRANS and lower case are recognised, and the statements need not sit on
    // separate lines.
    QTest::newRow("short transaction words and rollback")
        << "begin trans DELETE FROM T WHERE A = 1 rollback trans"
        << QStringList{"BEGIN", "EXEC DELETE FROM T WHERE A = 1", "ROLLBACK"} << "";
    // GO splits statements even in the middle of a line; GO and the SET NOCOUNT settings are never
    // sent.
    QTest::newRow("batch lines and option settings removed")
        << "SET NOCOUNT ON\r\nGO\r\nINSERT INTO T VALUES (1) GO INSERT INTO T VALUES (2)\r\nGO\r\nSET NOCOUNT OFF"
        << QStringList{"EXEC INSERT INTO T VALUES (1)", "EXEC INSERT INTO T VALUES (2)"} << "";
    QTest::newRow("IF NOT EXISTS dropped, its statement run")
        << "IF NOT EXISTS (SELECT * FROM T WHERE A = 1)\r\nINSERT INTO T VALUES (1)"
        << QStringList{"EXEC INSERT INTO T VALUES (1)"} << "";
    // A statement whose text contains SET NOCOUNT is dropped whole, even an UPDATE of a column of
    // that name.
    QTest::newRow("a statement mentioning SET NOCOUNT dropped")
        << "UPDATE T SET NOCOUNT = 1 DELETE FROM T" << QStringList{"EXEC DELETE FROM T"} << "";
    // The script is cut at every keyword, even one inside a quoted value, so the two halves are
    // sent as separate statements.
    QTest::newRow("keyword inside a value cuts the statement")
        << "INSERT INTO T VALUES ('UPDATE X')"
        << QStringList{"EXEC INSERT INTO T VALUES ('", "EXEC UPDATE X')"} << "";
    QTest::newRow("text before the first keyword not run")
        << "SELECT * FROM T\r\nDELETE FROM T WHERE A = 1" << QStringList{"EXEC DELETE FROM T WHERE A = 1"} << "";
    // When no statement keyword is found, nothing runs and the script comes back with its line
    // breaks and GO lines reduced to blanks.
    QTest::newRow("no keyword: nothing run, script only normalised")
        << "SELECT * FROM T\r\nGO\r\n" << QStringList{} << "SELECT * FROM T ";
    // Each statement passes through the Oracle translation before it is sent.
    QTest::newRow("each statement translated")
        << "INSERT INTO [T] VALUES ('2005-10-07') UPDATE T SET A = ISNULL(B,0)"
        << QStringList{"EXEC INSERT INTO \"T\" VALUES (TO_DATE('07/10/2005','DD/MM/YYYY'))",
                       "EXEC UPDATE T SET A = NVL(B,0)"}
        << "";
}

void TestScriptOracle::guion()
{
    QFETCH(QString, script);
    QFETCH(QStringList, llamadas);
    QFETCH(QString, resto);
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    // With gRegistrarSentencias on, gSentencias can be checked against exactly what the connection
    // executed.
    db.gRegistrarSentencias = true;
    m_cn->filasPorSentencia = 3;
    long filas = 0;
    QCOMPARE(ejecutar(script, filas), resto);
    QCOMPARE(m_cn->llamadas, llamadas);
    QCOMPARE(db.gSentencias, m_cn->ejecutadas());
    // Rows add up across statements: two EXEC calls at 3 rows each give 6.
    QCOMPARE(filas, 3L * m_cn->ejecutadas().size());
    // No message box may appear for a script that succeeds.
    QCOMPARE(prompts.count(), 0);
}

void TestScriptOracle::sentenciaFallidaDetieneElGuion()
{
    ScriptedPrompts prompts;  // the failure's number is one of the silent ones
    m_cn->fallarCon = QStringLiteral("MALA");
    long filas = 0;
    const QString resto = ejecutar(
        QStringLiteral("INSERT INTO T VALUES (1)\r\nINSERT INTO MALA VALUES (2)\r\nINSERT INTO T VALUES (3)"), filas);
    // After the failure the third statement is never sent.
    QCOMPARE(m_cn->ejecutadas(), (QStringList{"INSERT INTO T VALUES (1)", "INSERT INTO MALA VALUES (2)"}));
    // What remains starts at the failing statement; the line break after it is now a blank
    // followed by a newline.
    QCOMPARE(resto, QStringLiteral("INSERT INTO MALA VALUES (2) \nINSERT INTO T VALUES (3)"));
    // Only the first statement's rows are counted; the failed one adds none.
    QCOMPARE(filas, 1L);
    // The failure stays in the connection's error collection for the caller.
    QCOMPARE(m_cn->errors().count(), 1);
}

void TestScriptOracle::falloDentroDeTransaccionLaDeshace()
{
    ScriptedPrompts prompts;
    m_cn->fallarCon = QStringLiteral("MALA");
    long filas = 0;
    ejecutar(QStringLiteral("BEGIN TRANSACTION INSERT INTO T VALUES (1) INSERT INTO MALA VALUES (2) COMMIT TRANSACTION"),
             filas);
    // Once a statement inside the transaction fails, ROLLBACK is called in place of the script's
    // COMMIT.
    QCOMPARE(m_cn->llamadas, (QStringList{"BEGIN", "EXEC INSERT INTO T VALUES (1)", "EXEC INSERT INTO MALA VALUES (2)",
                                          "ROLLBACK"}));
}

void TestScriptOracle::falloVisibleSalvoConTrans_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("mensaje");
    QTest::newRow("plain statement")
        << "INSERT INTO MALA VALUES (1)" << true;
    // TRANS anywhere in the unrun text, here inside TRANSPORTES, keeps the failure silent.
    QTest::newRow("TRANS left in what remains")
        << "INSERT INTO MALA VALUES (1) UPDATE TRANSPORTES SET A = 1" << false;
    // The BEGIN TRANSACTION words were already taken as a call, so nothing containing TRANS is
    // left and the message shows.
    QTest::newRow("transaction commands already taken")
        << "BEGIN TRANSACTION INSERT INTO MALA VALUES (1)" << true;
}

void TestScriptOracle::falloVisibleSalvoConTrans()
{
    QFETCH(QString, script);
    QFETCH(bool, mensaje);
    ScriptedPrompts prompts;
    // A single OK is queued only when a message is expected to consume it.
    if (mensaje)
        prompts.answers({Vb::OK});
    m_cn->fallarCon = QStringLiteral("MALA");
    m_cn->numeroFallo = -2147217887;  // 0x80040E21, not one of the silent numbers
    long filas = 0;
    ejecutar(script, filas);
    QCOMPARE(prompts.count(), mensaje ? 1 : 0);
    if (mensaje) {
        QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al operador!!!"));
        QCOMPARE(prompts.lastText(), m_cn->descripcionFallo);
        QCOMPARE(prompts.last().icon, int(Vb::Critical));
        QCOMPARE(prompts.last().buttons, int(Vb::OKOnly));
    }
}

void TestScriptOracle::aviso265929SeBorraSolo_data()
{
    QTest::addColumn<QList<long>>("numeros");
    QTest::addColumn<int>("quedan");
    // A lone 265929 warning is removed from the collection after the statement runs.
    QTest::newRow("one 265929") << QList<long>{265929} << 0;
    // With two entries, even both 265929, nothing is removed.
    QTest::newRow("two entries") << QList<long>{265929, 265929} << 2;
    QTest::newRow("another number") << QList<long>{265930} << 1;
}

void TestScriptOracle::aviso265929SeBorraSolo()
{
    QFETCH(QList<long>, numeros);
    QFETCH(int, quedan);
    // Preloaded warnings show up in errors() once the statement has run.
    for (long n : numeros)
        m_cn->avisos.append(ErrorItem{n, QStringLiteral("aviso"), QString(), QString(), 0});
    long filas = 0;
    // An empty result means the whole statement ran.
    QCOMPARE(ejecutar(QStringLiteral("INSERT INTO T VALUES (1)"), filas), QString());
    QCOMPARE(m_cn->errors().count(), quedan);
}

QTEST_GUILESS_MAIN(TestScriptOracle)
#include "tst_scriptoracle.moc"
