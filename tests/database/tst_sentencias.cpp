// Statements and result sets through DB_Dll: the rewriting before they are sent,
// the failures the user sees and those that pass silently.
#include "ConexionGrabadora.h"
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {
const QString kSqlServer = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV1;Database =VENTAS;UId=u;Pwd=p;");

// Returns an empty string when the file cannot be opened, so a missing log splits into no lines.
QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TestSentencias : public QObject {
    Q_OBJECT

    ConexionGrabadora* m_cn = nullptr;

    void conexionGrabadora()
    {
        // The raw pointer is taken before ownership moves into gCnn, so tests can set failures and
        // read calls afterwards.
        auto cn = std::make_unique<ConexionGrabadora>(kSqlServer);
        m_cn = cn.get();
        DB_Dll::instance().gCnn = std::move(cn);
    }

    // A SQLite file with a table and the synonym view of MA_CUENTAS, opened through DB_Dll.
    void abrirSqlite(const TempFolder& carpeta, const QString& nombre = QStringLiteral("ventas.db"),
                     const QString& clave = QString())
    {
        const QString archivo = carpeta.file(nombre);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(archivo);
            // The fixture connection and its query live only inside this block, so neither still
            // uses the connection when removeDatabase runs, as Qt requires.
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE MA_CUENTAS (Codigo TEXT, Nombre TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('C1', 'Real'), ('C2', 'Otra')")));
            // The view always answers 'Sinonimo' for Nombre, so a read value shows whether the
            // view or the real table was queried.
            QVERIFY(q.exec(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT Codigo, 'Sinonimo' AS Nombre FROM MA_CUENTAS")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        DB_Dll& db = DB_Dll::instance();
        // The file is opened through DB_Dll with Server=sqlite and the file path as Database;
        // clave becomes the Pwd value.
        db.OpenServerADODB(false, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + archivo +
                                         QStringLiteral(";UId=;Pwd=") + clave + QLatin1Char(';'),
                           false);
        QVERIFY(db.gOpenFlag);
        // State 1 is open and 0 is closed, the same values the recordset checks use.
        QCOMPARE(db.gCnn->state(), 1);
        // gConnString is taken from the opened connection, so a path containing ORACLE makes the
        // rewriting treat it as an Oracle connection.
        db.gConnString = db.gCnn->connectionString();
    }

private slots:
    void init() { DB_Dll::release(); }
    void cleanupTestCase() { DB_Dll::release(); }

    void reescritura_data();
    void reescritura();
    void erroresSilenciosos_data();
    void erroresSilenciosos();
    void avisoDeTruncadoSeBorra_data();
    void avisoDeTruncadoSeBorra();

    void abrirLeeElSinonimo();
    void abrirConOracleSinTraducir();
    void abrirConValoresLigados();
    void abrirFallidoPreguntaYAnota_data();
    void abrirFallidoPreguntaYAnota();
    void cerrarUnoCerradoNoHaceNada();
    void errorConClaveCortaSeMuestraEntero();
};

void TestSentencias::reescritura_data()
{
    QTest::addColumn<bool>("esAdmin");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("enviada");

    // The @Admin_ prefix is removed whatever its case.
    QTest::newRow("admin prefixes removed")
        << false << "SELECT @Admin_X.col FROM @ADMIN_T" << "SELECT X.col FROM T";
    // For a non-administrator, a script with DROP and CREATE VIEW has MA_CUENTAS replaced by its
    // SS_ synonym.
    QTest::newRow("drop and create go through the synonyms")
        << false << "DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM MA_CUENTAS WHERE A = 1"
        << "DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM SS_MA_CUENTAS WHERE A = 1";
    QTest::newRow("drop and create of an administrator keep the tables")
        << true << "DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM MA_CUENTAS WHERE A = 1"
        << "DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM MA_CUENTAS WHERE A = 1";
    // DROP and CREATE of a table with a DELETE gets no synonym; only the prefix goes.
    QTest::newRow("drop, create and delete only lose the prefix")
        << false << "DROP TABLE X CREATE TABLE X (A INT) DELETE FROM MA_CUENTAS WHERE @Admin_A = 1"
        << "DROP TABLE X CREATE TABLE X (A INT) DELETE FROM MA_CUENTAS WHERE A = 1";
    // When a prefix is present, it is removed and no table, the aliased one included, is swapped
    // for its synonym.
    QTest::newRow("drop and create with a prefix only lose the prefix")
        << false << "DROP VIEW V CREATE VIEW V AS SELECT * FROM @Admin_MA_CUENTAS, MA_CUENTAS M"
        << "DROP VIEW V CREATE VIEW V AS SELECT * FROM MA_CUENTAS, MA_CUENTAS M";
    QTest::newRow("an ordinary statement keeps its tables")
        << false << "UPDATE MA_CUENTAS SET A = 1 WHERE B = 2" << "UPDATE MA_CUENTAS SET A = 1 WHERE B = 2";
}

void TestSentencias::reescritura()
{
    QFETCH(bool, esAdmin);
    QFETCH(QString, sentencia);
    QFETCH(QString, enviada);
    ScriptedPrompts prompts;
    conexionGrabadora();
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = esAdmin;
    db.gRegistrarSentencias = true;
    m_cn->filasPorSentencia = 4;
    long filas = 0;
    // EjecutaConsultaSQL sends the rewritten text and also writes it back into the caller's
    // string.
    db.EjecutaConsultaSQL(sentencia, filas);
    QCOMPARE(m_cn->ejecutadas(), QStringList{enviada});
    QCOMPARE(sentencia, enviada);
    QCOMPARE(db.gSentencias, QStringList{enviada});
    // One statement at 4 rows per statement gives 4.
    QCOMPARE(filas, 4L);
}

void TestSentencias::erroresSilenciosos_data()
{
    QTest::addColumn<long>("numero");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<bool>("mensaje");

    const QString insert = QStringLiteral("INSERT INTO T VALUES (1)");
    // Numbers are stored as signed 32-bit values: 0x80004005 - 0x100000000 = -2147467259.
    QTest::newRow("E_FAIL") << long(0x80004005 - 0x100000000LL) << insert << false;
    QTest::newRow("integrity violation") << long(0x80040E2F - 0x100000000LL) << insert << false;
    QTest::newRow("no table") << long(0x80040E37 - 0x100000000LL) << insert << false;
    QTest::newRow("errors in command") << long(0x80040E14 - 0x100000000LL) << insert << false;
    QTest::newRow("another number") << long(0x80040E21 - 0x100000000LL) << insert << true;
    // A positive number is not among the silent ones, so the message appears.
    QTest::newRow("a positive number") << 3021L << insert << true;
    // Any number is silent once the statement contains TRANS.
    QTest::newRow("another number in a transaction")
        << long(0x80040E21 - 0x100000000LL) << "BEGIN TRANSACTION INSERT INTO T VALUES (1)" << false;
    // TRANS is matched regardless of case.
    QTest::newRow("TRANS in lower case") << 3021L << "begin trans; insert into t values (1)" << false;
}

void TestSentencias::erroresSilenciosos()
{
    QFETCH(long, numero);
    QFETCH(QString, sentencia);
    QFETCH(bool, mensaje);
    ScriptedPrompts prompts;
    if (mensaje)
        prompts.answers({Vb::OK});
    conexionGrabadora();
    // Any statement containing INSERT fails with the number and description set here.
    m_cn->fallarCon = QStringLiteral("INSERT");
    m_cn->numeroFallo = numero;
    m_cn->descripcionFallo = QStringLiteral("Violation of PRIMARY KEY constraint 'PK_T'.");
    long filas = 0;
    DB_Dll::instance().EjecutaConsultaSQL(sentencia, filas);
    QCOMPARE(prompts.count(), mensaje ? 1 : 0);
    if (mensaje) {
        QCOMPARE(prompts.lastText(), m_cn->descripcionFallo);
        QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al operador!!!"));
        QCOMPARE(prompts.last().icon, int(Vb::Critical));
    }
    // The caller finds the failure in the error collection.
    QCOMPARE(m_cn->errors().count(), 1);
    // The failure keeps its number whether or not a message was shown.
    QCOMPARE(m_cn->errors().item(0).number, numero);
}

void TestSentencias::avisoDeTruncadoSeBorra_data()
{
    QTest::addColumn<QList<long>>("nativos");
    QTest::addColumn<int>("quedan");
    // A single 8152 entry is removed, and so is an 8152 followed by one other entry.
    QTest::newRow("one truncation") << QList<long>{8152} << 0;
    QTest::newRow("truncation and another") << QList<long>{8152, 3621} << 0;
    // With three entries, none are removed.
    QTest::newRow("three entries") << QList<long>{8152, 3621, 3621} << 3;
    // When 8152 is not first, both entries stay.
    QTest::newRow("truncation second") << QList<long>{3621, 8152} << 2;
}

void TestSentencias::avisoDeTruncadoSeBorra()
{
    QFETCH(QList<long>, nativos);
    QFETCH(int, quedan);
    conexionGrabadora();
    for (long n : nativos)
        m_cn->avisos.append(ErrorItem{-2147217900, QStringLiteral("aviso"), QString(), QStringLiteral("01000"), n});
    QString sentencia = QStringLiteral("UPDATE T SET A = 'xxxxxxxx'");
    long filas = 0;
    DB_Dll::instance().EjecutaConsultaSQL(sentencia, filas);
    QCOMPARE(m_cn->errors().count(), quedan);
}

void TestSentencias::abrirLeeElSinonimo()
{
    TempFolder carpeta;
    abrirSqlite(carpeta);
    DB_Dll& db = DB_Dll::instance();
    // As a non-administrator, SELECTs are sent through the synonym views.
    db.gEsAdmin = false;
    Recordset rs;
    QString sentencia = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = 'C1'");
    db.AbrirRecordset(sentencia, rs);
    // The caller's string now holds the rewritten text.
    QCOMPARE(sentencia, QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE Codigo = 'C1'"));
    QCOMPARE(rs.state(), 1);
    // Sinonimo shows the row came from the view.
    QCOMPARE(rs.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Sinonimo"));

    // Opening again closes the previous result first; the prefix forces the real table.
    sentencia = QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS WHERE Codigo = 'C1'");
    db.AbrirRecordset(sentencia, rs);
    QCOMPARE(sentencia, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = 'C1'"));
    QCOMPARE(rs.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Real"));
    db.CierraRecordset(rs);
    QCOMPARE(rs.state(), 0);
}

void TestSentencias::abrirConOracleSinTraducir()
{
    // A database file whose path holds "ORACLE" makes the connection look like an Oracle
    // one to the rewriting while SQLite still answers: the translated text would fail there.
    TempFolder carpeta;
    abrirSqlite(carpeta, QStringLiteral("ORACLE.db"));
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    db.gRegistrarSentencias = true;
    Recordset rs;
    QString sentencia = QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS ORDER BY Codigo");
    // With the last argument false, the statement is sent and logged untranslated, so SQLite
    // accepts TOP.
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, false);
    QCOMPARE(rs.state(), 1);
    QCOMPARE(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C1"));
    QCOMPARE(db.gSentencias.last(), sentencia);

    prompts.answers({Vb::Abort});
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    // With the last argument true, TOP 1 is removed and WHERE ROWNUM <= 1 goes ahead of ORDER BY.
    QCOMPARE(db.gSentencias.last(), QStringLiteral("SELECT  * FROM MA_CUENTAS    WHERE ROWNUM <= 1  ORDER BY Codigo"));
    // The translation reaches only what is sent and logged; the caller keeps its TOP text.
    QCOMPARE(sentencia, QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS ORDER BY Codigo"));
    // SQLite rejects ROWNUM, Abort is answered, and the recordset stays closed.
    QCOMPARE(rs.state(), 0);
}

// The values of a statement's ? are values: the synonyms rewrite its text and leave them
// alone; the statement log shows them written in; a failure is asked about as any other;
// the Oracle translation gets the whole statement.
void TestSentencias::abrirConValoresLigados()
{
    TempFolder carpeta;
    abrirSqlite(carpeta);
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = false;
    db.gRegistrarSentencias = true;
    {
        QSqlQuery q(db.gCnn->database());
        // This Codigo holds a table name and the prefix, so any rewriting of bound values would
        // stop the row from matching.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO MA_CUENTAS VALUES (' MA_CUENTAS @Admin_x', 'Rara')")));
    }
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = ?"), {QStringLiteral(" MA_CUENTAS @Admin_x")}, rs);
    QCOMPARE(rs.state(), 1);
    QVERIFY(!rs.eof());
    QCOMPARE(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral(" MA_CUENTAS @Admin_x"));
    QCOMPARE(rs.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Sinonimo"));
    // The log writes bound values into the text in single quotes; the view shows the synonym was
    // still used.
    QCOMPARE(db.gSentencias.last(), QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE Codigo = ' MA_CUENTAS @Admin_x'"));

    prompts.answers({Vb::Abort});
    db.AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE WHERE Codigo = ?"), {QStringLiteral("O'Neil")}, rs);
    QCOMPARE(rs.state(), 0);
    QCOMPARE(prompts.count(), 1);
    // A quote inside a logged value is doubled, so O'Neil is written as 'O''Neil'.
    QCOMPARE(db.gSentencias.last(), QStringLiteral("SELECT * FROM NO_EXISTE WHERE Codigo = 'O''Neil'"));
    // The first file is closed before a second one is opened.
    db.gCnn->close();

    TempFolder otra;
    abrirSqlite(otra, QStringLiteral("ORACLE.db"));
    db.gEsAdmin = true;
    db.AbrirRecordset(QStringLiteral("SELECT Codigo FROM MA_CUENTAS WHERE Codigo = ?"), {QStringLiteral("C2")}, rs);
    QCOMPARE(rs.state(), 1);
    QCOMPARE(rs.value(QStringLiteral("Codigo")).toString(), QStringLiteral("C2"));
    // Only the end is checked, because the Oracle translation rewrites the rest of the logged
    // statement.
    QVERIFY2(db.gSentencias.last().endsWith(QStringLiteral("'C2'")), qPrintable(db.gSentencias.last()));
}

void TestSentencias::abrirFallidoPreguntaYAnota_data()
{
    QTest::addColumn<QList<int>>("respuestas");
    QTest::addColumn<QStringList>("anotadas");
    QTest::newRow("abort") << QList<int>{Vb::Abort} << QStringList{"Abortar"};
    QTest::newRow("retry then ignore") << QList<int>{Vb::Retry, Vb::Ignore} << QStringList{"Reintentar", "Ignorar"};
}

void TestSentencias::abrirFallidoPreguntaYAnota()
{
    QFETCH(QList<int>, respuestas);
    QFETCH(QStringList, anotadas);
    TempFolder carpeta;
    abrirSqlite(carpeta);
    ScriptedPrompts prompts;
    for (int r : respuestas)
        Prompts::queueAnswer(r);
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    db.gRegistrarSentencias = true;
    Recordset rs;
    QString sentencia = QStringLiteral("SELECT * FROM NO_EXISTE");
    db.AbrirRecordset(sentencia, rs);
    QCOMPARE(rs.state(), 0);
    QCOMPARE(prompts.count(), respuestas.size());
    QCOMPARE(db.gSentencias.size(), respuestas.size());  // each retry sends the statement again
    const Prompts::Shown aviso = prompts.last();
    // The title ends with the routine name followed by the warning text, trailing blank included.
    QVERIFY2(aviso.title.endsWith(QStringLiteral("AbrirRecordset -  Aviso al operador!!! ")), qPrintable(aviso.title));
    QVERIFY(aviso.text.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
    // The failure offers Abort, Retry and Ignore.
    QCOMPARE(aviso.buttons, int(Vb::AbortRetryIgnore));

    // The log is read from the folder holding the database file and split on CRLF, one line per
    // message shown.
    const QStringList lineas = leer(carpeta.file(QStringLiteral("BXERR.LOG"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), anotadas.size());
    for (int i = 0; i < lineas.size(); ++i) {
        QVERIFY(lineas.at(i).contains(QStringLiteral(" Rutina: AbrirRecordset - Mensaje Ha ocurrido el Siguiente Error (")));
        // Each line ends with the Spanish label of the answer given, in the order the answers were
        // given.
        QVERIFY(lineas.at(i).endsWith(QStringLiteral(" Respondió : ") + anotadas.at(i)));
    }
}

void TestSentencias::cerrarUnoCerradoNoHaceNada()
{
    ScriptedPrompts prompts;
    Recordset rs;
    // Closing a recordset that was never opened leaves it at state 0 and shows no message.
    DB_Dll::instance().CierraRecordset(rs);
    QCOMPARE(rs.state(), 0);
    QCOMPARE(prompts.count(), 0);
}

// With the password "ta" the engine's message about ta_usuarios is shown and logged as
// the engine wrote it: only a connection string's password value is ever masked.
void TestSentencias::errorConClaveCortaSeMuestraEntero()
{
    TempFolder carpeta;
    // The password "ta" is also the start of the table name in the failing statement.
    abrirSqlite(carpeta, QStringLiteral("ventas.db"), QStringLiteral("ta"));
    ScriptedPrompts prompts;
    Prompts::queueAnswer(Vb::Abort);
    DB_Dll& db = DB_Dll::instance();
    db.gEsAdmin = true;
    Recordset rs;
    QString sentencia = QStringLiteral("SELECT * FROM ta_usuarios");
    db.AbrirRecordset(sentencia, rs);
    QCOMPARE(prompts.count(), 1);
    const QString log = leer(carpeta.file(QStringLiteral("BXERR.LOG")));
    QVERIFY2(prompts.lastText().contains(QStringLiteral("no such table: ta_usuarios")), qPrintable(prompts.lastText()));
    // The log keeps the table name as written, just as the message does.
    QVERIFY2(log.contains(QStringLiteral("no such table: ta_usuarios")), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestSentencias)
#include "tst_sentencias.moc"
