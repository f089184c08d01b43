// Opening the connection: the string of each platform, the access dialog, the offer
// to try again, and the administrator check.
#include "ConexionGrabadora.h"
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {
// The access dialog as the user fills it: what it was shown, what it answers.
struct DialogoGuionado {
    // A copy of each DatosAcceso the dialog was handed, that is, the values it was prefilled with.
    QList<DB_Dll::DatosAcceso> mostrados;
    QList<std::optional<DB_Dll::DatosAcceso>> respuestas;  // nullopt: cancelled

    // The lambda captures this, so it relies on the object's address staying put; init assigns a
    // new value to the same member instead of replacing the object.
    std::function<bool(DB_Dll::DatosAcceso&)> funcion()
    {
        return [this](DB_Dll::DatosAcceso& d) {
            mostrados.append(d);
            // Once the scripted answers run out, the dialog behaves as cancelled.
            if (respuestas.isEmpty())
                return false;
            const std::optional<DB_Dll::DatosAcceso> r = respuestas.takeFirst();
            // Only an accepted answer overwrites the caller's data; a cancel leaves it as it was
            // and returns false.
            if (r)
                d = *r;
            return r.has_value();
        };
    }
};

// Builds the data a user would type; plataforma 0 gives the SQL Server string and 1 the Oracle
// one, as the dialog tests show.
DB_Dll::DatosAcceso datos(const QString& db, const QString& servidor, const QString& usuario, const QString& clave,
                          int plataforma = 0)
{
    DB_Dll::DatosAcceso d;
    d.dbName = db;
    d.servidor = servidor;
    d.usuario = usuario;
    d.password = clave;
    d.plataforma = plataforma;
    return d;
}
}  // namespace

class TestConexion : public QObject {
    Q_OBJECT

    ConexionGrabadora* m_cn = nullptr;
    DialogoGuionado m_dialogo;

    // These four members are what DB_Dll builds the connection string from when none is given.
    void prepararMiembros(const QString& servidor, const QString& db, const QString& usuario, const QString& clave)
    {
        DB_Dll& d = DB_Dll::instance();
        d.gServidor = servidor;
        d.gDBName = db;
        d.gUsuario = usuario;
        d.gUserPassWord = clave;
    }

    // A SQLite file with the users table of the administrator check.
    QString baseDeUsuarios(const TempFolder& carpeta)
    {
        // An empty return means the file could not be opened, which the administrator test checks
        // before going on.
        const QString archivo = carpeta.file(QStringLiteral("usuarios.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(archivo);
            if (!db.open())
                return QString();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE ta_usuarios (nombre TEXT, Administrador INTEGER)"));
            // The rows cover administrator 1, a name stored with blanks, 0, NULL, a name with an
            // apostrophe, and a plain non-administrator.
            q.exec(QStringLiteral("INSERT INTO ta_usuarios VALUES ('ana', 1), (' beto ', 1), ('carla', 0), "
                                  "('dora', NULL), ('o''neil', 1), ('x', 0)"));
            db.close();
        }
        // Called only after the block ends, so no handle to the fixture connection is still alive.
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return archivo;
    }

private slots:
    void init()
    {
        // Each test starts from a fresh singleton, an empty scripted dialog and a recording
        // connection that DB_Dll owns through gCnn; m_cn is a plain pointer that stays valid only
        // until the singleton is released.
        DB_Dll::release();
        m_dialogo = DialogoGuionado();
        DB_Dll& db = DB_Dll::instance();
        // An empty string replaces the recorder's Oracle default, so the string opened is the one
        // DB_Dll builds from the members.
        auto cn = std::make_unique<ConexionGrabadora>(QString());
        m_cn = cn.get();
        db.gCnn = std::move(cn);
        db.dialogoAcceso = m_dialogo.funcion();
    }
    // Releasing per test happens in the next init; this only frees the last one.
    void cleanupTestCase() { DB_Dll::release(); }

    void cadenas_data();
    void cadenas();
    void dialogoDeAcceso_data();
    void dialogoDeAcceso();
    void reintentoConDatosNuevos();
    void reintentoYDialogoCancelado();
    void sinReintento();
    void falloSinErroresDeBase();
    void servidorInalcanzableReal();
    void sinPassword_data();
    void sinPassword();
    void administrador_data();
    void administrador();
};

void TestConexion::cadenas_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("extendido");
    QTest::addColumn<QString>("dada");
    QTest::addColumn<QString>("abierta");

    // The SQL Server form has a blank before "=" after Database, and the extended text is empty.
    QTest::newRow("SQL Server") << "SRV1" << "" << ""
                                << "PROVIDER=SQLOLEDB;Server=SRV1;Database =VENTAS;UId=u1;Pwd=p1;";
    // Extended text is appended after the password part.
    QTest::newRow("SQL Server with extra text") << "SRV1" << "Network Library=DBMSSOCN;" << ""
                                                << "PROVIDER=SQLOLEDB;Server=SRV1;Database =VENTAS;UId=u1;Pwd=p1;Network Library=DBMSSOCN;";
    // A # marks Oracle; the database name becomes the Data Source, and extended text is not used.
    QTest::newRow("Oracle") << "#SRV1" << "ignored" << ""
                            << "Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u1;Password=p1;";
    QTest::newRow("a # anywhere marks Oracle") << "SRV#1" << "" << ""
                                               << "Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u1;Password=p1;";
    // A non-blank string from the caller is opened exactly as given.
    QTest::newRow("given string used as is") << "#ORA" << "" << "DSN=propio;UID=z;"
                                             << "DSN=propio;UID=z;";
    // A string of blanks counts as none, so one is built from the members.
    QTest::newRow("a given string of blanks builds one") << "SRV1" << "" << "   "
                                                         << "PROVIDER=SQLOLEDB;Server=SRV1;Database =VENTAS;UId=u1;Pwd=p1;";
}

void TestConexion::cadenas()
{
    QFETCH(QString, servidor);
    QFETCH(QString, extendido);
    QFETCH(QString, dada);
    QFETCH(QString, abierta);
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    prepararMiembros(servidor, QStringLiteral("VENTAS"), QStringLiteral("u1"), QStringLiteral("p1"));
    db.gExtended = extendido;
    // No dialog, cursor location 3, and no administrator check, which leaves gEsAdmin true.
    db.OpenServerADODB(false, 3, dada, false);
    QVERIFY(db.gOpenFlag);
    QVERIFY(db.gEsAdmin);
    QCOMPARE(db.gConnString, abierta);
    // Exactly one open, with the built string and nothing else recorded.
    QCOMPARE(m_cn->llamadas, QStringList{QStringLiteral("OPEN ") + abierta});
    QCOMPARE(db.gCnn->cursorLocation(), 3);
    QVERIFY(m_dialogo.mostrados.isEmpty());
}

void TestConexion::dialogoDeAcceso_data()
{
    QTest::addColumn<int>("plataforma");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("abierta");

    // Choosing Oracle in the dialog puts a # before the server; one typed already is not doubled.
    QTest::newRow("SQL Server") << 0 << "SRV2" << "SRV2" << "PROVIDER=SQLOLEDB;Server=SRV2;Database =DB2;UId=u2;Pwd=p2;";
    QTest::newRow("Oracle chosen") << 1 << "SRV2" << "#SRV2"
                                   << "Provider=OraOLEDB.Oracle.1;Data Source=DB2;User Id=u2;Password=p2;";
    QTest::newRow("Oracle chosen, # typed") << 1 << "#SRV2" << "#SRV2"
                                            << "Provider=OraOLEDB.Oracle.1;Data Source=DB2;User Id=u2;Password=p2;";
}

void TestConexion::dialogoDeAcceso()
{
    QFETCH(int, plataforma);
    QFETCH(QString, tecleado);
    QFETCH(QString, servidor);
    QFETCH(QString, abierta);
    ScriptedPrompts prompts;
    DB_Dll& db = DB_Dll::instance();
    prepararMiembros(QStringLiteral("SRV1"), QStringLiteral("VENTAS"), QStringLiteral("u1"), QStringLiteral("p1"));
    m_dialogo.respuestas = {datos(QStringLiteral("DB2"), tecleado, QStringLiteral("u2"), QStringLiteral("p2"), plataforma)};
    // The dialog's values replace a string given by the caller.
    db.OpenServerADODB(true, 3, QStringLiteral("DSN=dado;"), false);
    QVERIFY(db.gOpenFlag);
    QCOMPARE(m_dialogo.mostrados.size(), 1);
    const DB_Dll::DatosAcceso mostrado = m_dialogo.mostrados.first();
    // The dialog is prefilled from the current members, with platform 0 because the server has no
    // #.
    QCOMPARE(mostrado.dbName, QStringLiteral("VENTAS"));
    QCOMPARE(mostrado.servidor, QStringLiteral("SRV1"));
    QCOMPARE(mostrado.usuario, QStringLiteral("u1"));
    QCOMPARE(mostrado.password, QStringLiteral("p1"));
    QCOMPARE(mostrado.plataforma, 0);
    QCOMPARE(db.gServidor, servidor);
    QCOMPARE(db.gDBName, QStringLiteral("DB2"));
    QCOMPARE(db.gConnString, abierta);
    QCOMPARE(m_cn->llamadas, QStringList{QStringLiteral("OPEN ") + abierta});
}

// The first open fails, Yes to the retry offer shows the dialog, and the second open uses the
// server typed there.
void TestConexion::reintentoConDatosNuevos()
{
    ScriptedPrompts prompts;
    prompts.answers({Vb::Yes});
    DB_Dll& db = DB_Dll::instance();
    prepararMiembros(QStringLiteral("CAIDO"), QStringLiteral("VENTAS"), QStringLiteral("u1"), QStringLiteral("secreto"));
    m_cn->aperturasFallidas = 1;
    // The description carries a password so the message can be checked for masking.
    m_cn->errorApertura.description = QStringLiteral("Login failed; PWD=secreto;");
    m_dialogo.respuestas = {datos(QStringLiteral("VENTAS"), QStringLiteral("SRV1"), QStringLiteral("u1"), QStringLiteral("secreto"))};
    db.OpenServerADODB(false, 3, QString(), false);

    QVERIFY(db.gOpenFlag);
    // Both opens are recorded: the failing one with the old server, then the successful one with
    // the new server.
    QCOMPARE(m_cn->llamadas,
             (QStringList{"OPEN PROVIDER=SQLOLEDB;Server=CAIDO;Database =VENTAS;UId=u1;Pwd=secreto;",
                          "OPEN PROVIDER=SQLOLEDB;Server=SRV1;Database =VENTAS;UId=u1;Pwd=secreto;"}));
    QCOMPARE(m_dialogo.mostrados.size(), 1);
    QCOMPARE(m_dialogo.mostrados.first().servidor, QStringLiteral("CAIDO"));
    // The error collection is empty afterwards, although the recorder's successful open does not
    // clear it.
    QCOMPARE(m_cn->errors().count(), 0);
    const Prompts::Shown aviso = prompts.last();
    QCOMPARE(aviso.title, QStringLiteral(" Error de Conexion a Base de Datos"));
    // The message lists the SQL state, error number, masked description and native code, then asks
    // whether to try again.
    QCOMPARE(aviso.text, QStringLiteral(" Estado de Sql: 08001\rNumero de Error: -2147467259\r"
                                        "Descripcion: Login failed; PWD=****;\rCodigo Nativo: 17\r"
                                        " - Desea Intentarlo Nuevamente??? "));
    QCOMPARE(aviso.buttons, int(Vb::YesNo));
    QCOMPARE(aviso.icon, int(Vb::Critical));
}

void TestConexion::reintentoYDialogoCancelado()
{
    ScriptedPrompts prompts;
    prompts.answers({Vb::Yes});
    DB_Dll& db = DB_Dll::instance();
    prepararMiembros(QStringLiteral("CAIDO"), QStringLiteral("VENTAS"), QStringLiteral("u1"), QStringLiteral("p1"));
    // Several failures are queued, yet only one open happens, because cancelling the dialog ends
    // the retries.
    m_cn->aperturasFallidas = 5;
    m_dialogo.respuestas = {std::nullopt};
    db.OpenServerADODB(false, 3, QString(), true);
    QVERIFY(!db.gOpenFlag);
    QCOMPARE(m_cn->llamadas.size(), 1);
    QCOMPARE(prompts.count(), 1);
}

void TestConexion::sinReintento()
{
    ScriptedPrompts prompts;
    // Answering No shows no dialog and leaves the flag false.
    prompts.answers({Vb::No});
    DB_Dll& db = DB_Dll::instance();
    prepararMiembros(QStringLiteral("CAIDO"), QStringLiteral("VENTAS"), QStringLiteral("u1"), QStringLiteral("p1"));
    m_cn->aperturasFallidas = 1;
    db.OpenServerADODB(false, 3, QString(), true);
    QVERIFY(!db.gOpenFlag);
    QVERIFY(m_dialogo.mostrados.isEmpty());
}

// When the open fails with an empty error collection, the exception text alone is shown with the
// default title and an OK button only.
void TestConexion::falloSinErroresDeBase()
{
    ScriptedPrompts prompts;
    prompts.answers({Vb::OK});
    DB_Dll& db = DB_Dll::instance();
    m_cn->aperturasFallidas = 1;
    m_cn->aperturaSinErrores = true;
    db.OpenServerADODB(false, 3, QStringLiteral("DSN=x;"), false);
    // The flag still reads as open; only the connection's state of 0 shows the failure.
    QVERIFY(db.gOpenFlag);  // as the caller finds it: only the connection's state tells
    QCOMPARE(db.gCnn->state(), 0);
    QCOMPARE(prompts.lastText(), QStringLiteral("Archivo no encontrado"));
    QCOMPARE(prompts.lastTitle(), Prompts::defaultTitle());
    QCOMPARE(prompts.last().buttons, int(Vb::OKOnly));
}

// The singleton is released again so the real connection replaces the recorder, and the dialog
// hook is installed anew. Yes opens the dialog, which has no answers and so cancels.
void TestConexion::servidorInalcanzableReal()
{
    TempFolder carpeta;
    ScriptedPrompts prompts;
    prompts.answers({Vb::Yes});
    DB_Dll::release();
    DB_Dll& db = DB_Dll::instance();
    db.dialogoAcceso = m_dialogo.funcion();
    prepararMiembros(QStringLiteral("sqlite"), carpeta.file(QStringLiteral("no/existe.db")), QStringLiteral("u"),
                     QStringLiteral("clave-secreta"));
    db.OpenServerADODB(false, 3, QString(), true);
    QVERIFY(!db.gOpenFlag);
    QCOMPARE(m_dialogo.mostrados.size(), 1);
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.lastTitle(), QStringLiteral(" Error de Conexion a Base de Datos"));
    QVERIFY(prompts.lastText().startsWith(QStringLiteral(" Estado de Sql: ")));
    // The password given in the members never appears in the shown message.
    QVERIFY(!prompts.lastText().contains(QStringLiteral("clave-secreta")));
}

void TestConexion::sinPassword_data()
{
    QTest::addColumn<QString>("cadena");
    QTest::addColumn<QString>("mostrada");
    QTest::newRow("SQL Server") << "PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=secreto;"
                                << "PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=****;";
    QTest::newRow("Oracle") << "Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=u;Password=se cre;"
                            << "Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=u;Password=****;";
    // Blanks around the key are kept; everything after "=" is replaced.
    QTest::newRow("DSN with blanks") << "DSN=D; UID=u; PWD = x" << "DSN=D; UID=u; PWD =****";
    // Even an empty value is masked.
    QTest::newRow("empty password") << "UId=u;Pwd=;X=1" << "UId=u;Pwd=****;X=1";
    // Only the exact keys pwd and password, in any case, are masked.
    QTest::newRow("a longer name is not a password") << "UserPassword=x;" << "UserPassword=x;";
    QTest::newRow("no password") << "Server=S;" << "Server=S;";
    // Only the value of the password key is masked, never the same letters elsewhere.
    QTest::newRow("short password") << "Server=ta;Database =ta_db;UId=ta;Pwd=ta;" << "Server=ta;Database =ta_db;UId=ta;Pwd=****;";
    QTest::newRow("one-letter password") << "Server=e;UId=e;Pwd=e;Extended=e" << "Server=e;UId=e;Pwd=****;Extended=e";
    QTest::newRow("pwd") << "pwd=e;" << "pwd=****;";
    QTest::newRow("PWD") << "PWD=e;" << "PWD=****;";
    QTest::newRow("Password") << "Password=e;" << "Password=****;";
    QTest::newRow("PASSWORD") << "PASSWORD=e;" << "PASSWORD=****;";
    QTest::newRow("pAsSwOrD") << "pAsSwOrD=e;" << "pAsSwOrD=****;";
    // The blanks before "=" stay, while the value and its blanks up to ";" are replaced.
    QTest::newRow("blanks around =") << "UId=u;  Pwd  =  ta  ;X=1" << "UId=u;  Pwd  =****;X=1";
    // A last piece with no ";" is masked to the end of the string.
    QTest::newRow("last piece without ;") << "Data Source=D;User Id=u;Password=ta" << "Data Source=D;User Id=u;Password=****";
    // A connection string quoted inside a message is masked in place.
    QTest::newRow("a string quoted in a message") << "Login failed (Provider=P;UId=u;Pwd=ta;Server=S)"
                                                  << "Login failed (Provider=P;UId=u;Pwd=****;Server=S)";
    // Without a key followed by "=", the text is left unchanged.
    QTest::newRow("message with the letters ta") << "no such table: ta_usuarios" << "no such table: ta_usuarios";
    QTest::newRow("message with the letter e") << "Invalid object name 'entregas'." << "Invalid object name 'entregas'.";
    QTest::newRow("the word password in a message") << "password expired for user e" << "password expired for user e";
}

void TestConexion::sinPassword()
{
    QFETCH(QString, cadena);
    QFETCH(QString, mostrada);
    QCOMPARE(DB_Dll::sinPassword(cadena), mostrada);
}

void TestConexion::administrador_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<bool>("esAdmin");
    QTest::addColumn<QString>("sentencia");  // empty: not compared

    // The check looks the user up by trimmed name in ta_usuarios, using the same text-lookup form
    // as DatosTabla.
    QTest::newRow("administrator") << "ana" << true << true
                                   << "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='ana' ";
    QTest::newRow("name stored with blanks") << " beto" << true << true
                                             << "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='beto' ";
    // A 0, a NULL and a missing row all leave the user as a non-administrator.
    QTest::newRow("zero") << "carla" << true << false << "";
    QTest::newRow("empty") << "dora" << true << false << "";
    QTest::newRow("no row") << "nadie" << true << false << "";
    QTest::newRow("apostrophe in a real name") << "o'neil" << true << true << "";
    // The quotes are doubled, so the whole input is one name, matches no row and grants nothing.
    QTest::newRow("injection") << "' OR '1'='1" << true << false
                               << "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) =''' OR ''1''=''1' ";
    QTest::newRow("injection closing the statement") << "x' OR Administrador = 1 --" << true << false << "";
    // With the check off, no statement runs and the user counts as an administrator.
    QTest::newRow("not checked") << "carla" << false << true << "";
}

void TestConexion::administrador()
{
    QFETCH(QString, usuario);
    QFETCH(bool, valida);
    QFETCH(bool, esAdmin);
    QFETCH(QString, sentencia);
    TempFolder carpeta;
    ScriptedPrompts prompts;
    const QString archivo = baseDeUsuarios(carpeta);
    QVERIFY(!archivo.isEmpty());
    // The release comes after the fixture is built, so DB_Dll opens the real SQLite file instead
    // of a recorder.
    DB_Dll::release();
    DB_Dll& db = DB_Dll::instance();
    db.gRegistrarSentencias = true;
    prepararMiembros(QStringLiteral("sqlite"), archivo, usuario, QString());
    db.OpenServerADODB(false, 3, QString(), valida);
    QVERIFY(db.gOpenFlag);
    QCOMPARE(db.gCnn->state(), 1);
    QCOMPARE(db.gEsAdmin, esAdmin);
    QCOMPARE(prompts.count(), 0);
    // Exactly one statement runs when the check is on, and none when it is off.
    QCOMPARE(db.gSentencias.size(), valida ? 1 : 0);
    if (!sentencia.isEmpty())
        QCOMPARE(db.gSentencias.first(), sentencia);
}

QTEST_GUILESS_MAIN(TestConexion)
#include "tst_conexion.moc"
