/*
 * Runs ModGlobal::IniciarSistema, the start-up path, against a seeded database file and checks
 * what it leaves in DB_Dll and ModGlobal. The command line is a series of @Name=value; pairs. An
 * empty line or a bare # server opens the access dialogue, driven here through alMostrarseAcceso,
 * and after a failed connection a Yes/No question can open it again. After connecting, start-up
 * checks the tables it needs, calls the prepararConsultas hook, builds gCadenaDSN and loads the
 * general parameters. init seeds two settings and one user and swaps the hook for a counter;
 * cleanup releases the connection and resets the globals start-up sets.
 */
#include "AlMostrarseAcceso.h"
#include "BaseDePrueba.h"
#include "DB_Dll.h"
#include "Entorno.h"
#include "ModGlobal.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// Records the calls to the prepararConsultas hook: how many there were, and the folder and
// connection string of the last one.
struct LlamadaConsultas {
    int veces = 0;
    QString carpeta;
    QString conexion;
};

// Reads the whole file as UTF-8, or gives empty text when it cannot be opened, so a missing log
// counts as not containing the password.
QString leerTodo(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TstInicio : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void servidorInalcanzableYDialogoCancelado();
    void conexionPorElDialogo();
    void conexionPorLaLineaDeComandos();
    void oracleSinPassword();
    void servidorSoloAlmohadilla();
    void claveEstacionYBarras_data();
    void claveEstacionYBarras();
    void baseSinLasTablas_data();
    void baseSinLasTablas();
    void baseSinLasTablasEnLote();

private:
    // A start-up whose connection fails and whose retry question is answered No.
    bool inicioFallido();

    std::unique_ptr<TempFolder> m_tmp;
    std::unique_ptr<BaseDePrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    LlamadaConsultas m_consultas;
};

void TstInicio::init()
{
    m_tmp = std::make_unique<TempFolder>();
    m_base = std::make_unique<BaseDePrueba>(m_tmp->file(QStringLiteral("ventas.db")));
    // These two settings are what conexionPorElDialogo expects start-up to load. The row for u
    // makes gEsAdmin true there, while Logeadoana, who has no row, is not admin.
    m_base->clave(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
    m_base->clave(QStringLiteral("UsaFacturaProforma"), QStringLiteral("si"));
    m_base->ejecutar(QStringLiteral("INSERT INTO ta_usuarios VALUES ('u', 1)"));
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_consultas = LlamadaConsultas();
    // Replaces the query preparation with a counter that captures its arguments; it captures this,
    // so cleanup clears it before the fixture goes away.
    ModGlobal::prepararConsultas = [this](const QString& carpeta, const QString& conexion) {
        ++m_consultas.veces;
        m_consultas.carpeta = carpeta;
        m_consultas.conexion = conexion;
    };
}

void TstInicio::cleanup()
{
    DB_Dll::release();
    ModGlobal::prepararConsultas = nullptr;
    ModGlobal::gClaveEstacion.clear();
    ModGlobal::gFlatToolbars = 0;
    ModGlobal::gCadenaDSN.clear();
    ModGlobal::gTablaConfiguracion.clear();
    ModGlobal::CantidadDecimales.clear();
    ModGlobal::UsaFacturaProforma = false;
    m_prompts.reset();
    m_base.reset();
    m_tmp.reset();
}

bool TstInicio::inicioFallido()
{
    // The one No answers the retry question; claveEstacionYBarras uses the false result and then
    // reads globals that start-up set before connecting.
    m_prompts->answers({Vb::No});
    return ModGlobal::IniciarSistema(QStringLiteral("@Server=sqlite; @DbName=/nonexistent/x.db; @Usuario=u;"));
}

void TstInicio::servidorInalcanzableYDialogoCancelado()
{
    // Yes to the retry question opens the dialogue filled from the command line, and Escape there
    // ends start-up.
    m_prompts->answers({Vb::Yes});
    QStringList enElDialogo;
    const auto espera = alMostrarseAcceso([&enElDialogo](frmAcceso* f) {
        enElDialogo << f->TxtServidor->text() << f->TxtDbName->text() << f->TxtUserId->text();
        QTest::keyClick(f->TxtUserId, Qt::Key_Escape);
    });
    const bool abierto = ModGlobal::IniciarSistema(
        QStringLiteral("@Server=sqlite; @DbName=/nonexistent/x.db; @Usuario=u; @Password=Secreto99;"));
    QVERIFY(!abierto);
    QVERIFY(!DB_Dll::instance().gOpenFlag);
    QCOMPARE(enElDialogo, (QStringList{QStringLiteral("sqlite"), QStringLiteral("/nonexistent/x.db"), QStringLiteral("u")}));
    QCOMPARE(m_prompts->count(), 1);
    // The title begins with a blank, and the question offers Yes and No.
    QCOMPARE(m_prompts->lastTitle(), QStringLiteral(" Error de Conexion a Base de Datos"));
    QCOMPARE(m_prompts->last().buttons, int(Vb::YesNo));
    // Nothing after the failed opening ran, and the password was shown and logged nowhere.
    QCOMPARE(m_consultas.veces, 0);
    QVERIFY(ModGlobal::gCadenaDSN.isEmpty());
    QVERIFY(!m_prompts->lastText().contains(QStringLiteral("Secreto99")));
    QVERIFY(!leerTodo(m_tmp->file(QStringLiteral("BXERR.LOG"))).contains(QStringLiteral("Secreto99")));
}

void TstInicio::conexionPorElDialogo()
{
    QStringList vacios;
    const QString archivo = m_base->path();
    const auto espera = alMostrarseAcceso([&vacios, archivo](frmAcceso* f) {
        for (QLineEdit* campo : {f->TxtUserId, f->TxtUserPassword, f->TxtDbName, f->TxtServidor})
            vacios << campo->text();
        QTest::keyClicks(f->TxtUserId, QStringLiteral("u"));
        QTest::keyClicks(f->TxtDbName, archivo);
        QTest::keyClicks(f->TxtServidor, QStringLiteral("sqlite"));
        QTest::keyClick(f->TxtServidor, Qt::Key_Return);
    });
    QVERIFY(ModGlobal::IniciarSistema(QString()));
    QCOMPARE(vacios, QStringList(4, QString()));

    DB_Dll& db = DB_Dll::instance();
    QVERIFY(db.gOpenFlag);
    QCOMPARE(db.gCnn->state(), 1);
    // Even for this server the SQL Server provider format is used, with an empty password after
    // Pwd=.
    QCOMPARE(db.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=;").arg(archivo));
    QVERIFY(db.gEsAdmin);
    QCOMPARE(db.gCnn->cursorLocation(), 3);
    QCOMPARE(db.gCnn->commandTimeout(), 360);
    QCOMPARE(db.gCnn->isolationLevel(), 256);
    QCOMPARE(db.gCnn->defaultDatabase(), archivo);
    // The DSN is built from database, user and password, here empty.
    QCOMPARE(ModGlobal::gCadenaDSN, QStringLiteral("DSN=%1; UID=u; PWD=").arg(archivo));
    QCOMPARE(m_consultas.veces, 1);
    QCOMPARE(m_consultas.carpeta, m_tmp->path());
    QCOMPARE(m_consultas.conexion, db.gConnString);
    QCOMPARE(ModGlobal::gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    QCOMPARE(ModGlobal::CantidadDecimales, QStringLiteral("2"));
    QVERIFY(ModGlobal::UsaFacturaProforma);
    QCOMPARE(m_prompts->count(), 0);
}

void TstInicio::conexionPorLaLineaDeComandos()
{
    // No dialog may open; if one does, it is cancelled and the start fails.
    bool dialogo = false;
    const auto espera = alMostrarseAcceso([&dialogo](frmAcceso* f) {
        dialogo = true;
        f->reject();
    });
    // Shows the parsing by its results: blanks around the server value go, tcp/ and :1433 are
    // stripped to leave sqlite, @UsuarioLogeado=ana yields user Logeadoana instead of u, and p=q
    // loses its = to become pq.
    const QString linea = QStringLiteral("@UsuarioLogeado=ana; @Server = tcp/sqlite:1433 ; @DbName=%1; @Usuario=u; "
                                         "@Password=p=q;")
                              .arg(m_base->path());
    QVERIFY(ModGlobal::IniciarSistema(linea));
    QVERIFY(!dialogo);
    DB_Dll& db = DB_Dll::instance();
    QCOMPARE(db.gServidor, QStringLiteral("sqlite"));
    QCOMPARE(db.gUsuario, QStringLiteral("Logeadoana"));
    QCOMPARE(db.gUserPassWord, QStringLiteral("pq"));
    QCOMPARE(db.gDBName, m_base->path());
    QVERIFY(!db.gEsAdmin);  // "Logeadoana" has no row in ta_usuarios
    QCOMPARE(ModGlobal::gCadenaDSN, QStringLiteral("DSN=%1; UID=Logeadoana; PWD=pq").arg(m_base->path()));
    QCOMPARE(m_consultas.veces, 1);
}

void TstInicio::oracleSinPassword()
{
    bool dialogo = false;
    const auto espera = alMostrarseAcceso([&dialogo](frmAcceso* f) {
        dialogo = true;
        f->reject();
    });
    m_prompts->answers({Vb::No});
    // A # before the server selects the Oracle string with the database as data source, and
    // gServidor keeps the name without #. Although the password is missing, no dialogue opens; the
    // open fails and No ends start-up.
    QVERIFY(!ModGlobal::IniciarSistema(QStringLiteral("@Server=#ORA1; @DbName=VENTAS; @Usuario=u1;")));
    QVERIFY(!dialogo);
    DB_Dll& db = DB_Dll::instance();
    QCOMPARE(db.gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u1;Password=;"));
    QCOMPARE(db.gServidor, QStringLiteral("ORA1"));
    QVERIFY(!db.gOpenFlag);
}

void TstInicio::servidorSoloAlmohadilla()
{
    // "#" alone leaves no server: the dialog opens, and its values build a SQL Server
    // string instead of the prepared Oracle one.
    QString servidorMostrado = QStringLiteral("<no dialog>");
    QString baseMostrada;
    const QString archivo = m_base->path();
    const auto espera = alMostrarseAcceso([&, archivo](frmAcceso* f) {
        servidorMostrado = f->TxtServidor->text();
        baseMostrada = f->TxtDbName->text();
        f->TxtDbName->setText(archivo);
        QTest::keyClicks(f->TxtServidor, QStringLiteral("sqlite"));
        QTest::keyClick(f->TxtDbName, Qt::Key_Return);
    });
    QVERIFY(ModGlobal::IniciarSistema(QStringLiteral("@Server=#; @DbName=VENTAS; @Usuario=u;")));
    // The dialogue shows an empty server but keeps the database from the command line.
    QCOMPARE(servidorMostrado, QString());
    QCOMPARE(baseMostrada, QStringLiteral("VENTAS"));
    QVERIFY(DB_Dll::instance().gConnString.startsWith(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;")));
}

void TstInicio::claveEstacionYBarras_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<double>("flat");
    QTest::newRow("no INI file") << QString() << 1.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("number then text") << "2.5x" << 2.5;
}

void TstInicio::claveEstacionYBarras()
{
    QFETCH(QString, ini);
    QFETCH(double, flat);
    // Expected station key: both identities in capitals joined by |, cut to 50 characters when the
    // trimmed text is longer.
    QString clave = Entorno::IdentidadA().toUpper() + QLatin1Char('|') + Entorno::IdentidadB().toUpper();
    if (clave.trimmed().size() > 50)
        clave = clave.left(50);
    if (!ini.isNull()) {
        // The INI file is named by the station key section. FlatToolbars is read as its leading
        // number, so 2.5x gives 2.5 and abc gives 0, while with no file the value is 1.
        QFile f(m_tmp->file(QStringLiteral("CN000pr.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[%1]\r\nFlatToolbars=%2\r\n").arg(clave, ini).toUtf8());
    }
    // Start-up fails at the connection, yet the station key and FlatToolbars are already set.
    QVERIFY(!inicioFallido());
    QCOMPARE(ModGlobal::gClaveEstacion, clave);
    QCOMPARE(ModGlobal::gFlatToolbars, flat);
}


void TstInicio::baseSinLasTablas_data()
{
    QTest::addColumn<QStringList>("quitar");
    QTest::addColumn<QString>("faltan");
    // All the tables start-up checks, in the order the message lists them, joined by a comma and a
    // blank.
    const QStringList todas{"TA_CONFIGURACION", "ta_usuarios",      "CONTROL_ACCESO", "V_TA_CPTE",
                            "v_ta_vendedores",  "V_MV_CPTE",        "V_mv_CpteInsumos", "MA_CUENTASADIC"};
    QTest::newRow("another program's database") << todas << todas.join(QStringLiteral(", "));
    QTest::newRow("the voucher view missing") << QStringList{"V_MV_CPTE"} << "V_MV_CPTE";
}

// One message that says what is missing and which file was opened; nothing else runs.
void TstInicio::baseSinLasTablas()
{
    QFETCH(QStringList, quitar);
    QFETCH(QString, faltan);
    for (const QString& tabla : quitar)
        m_base->ejecutar(QStringLiteral("DROP TABLE ") + tabla);
    // One OK for the single message; a second prompt would fail the count check.
    m_prompts->answers({Vb::OK});
    QVERIFY(!ModGlobal::IniciarSistema(QStringLiteral("@Server=sqlite; @DbName=%1; @Usuario=u;").arg(m_base->path())));
    QCOMPARE(m_prompts->count(), 1);
    QCOMPARE(m_prompts->lastTitle(), QStringLiteral("Aviso al Operador"));
    QCOMPARE(m_prompts->last().icon, int(Vb::Critical));
    const QString texto = m_prompts->lastText();
    QVERIFY2(texto.contains(QStringLiteral("no tiene las tablas que lee el sistema")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Se abrió el archivo ") + QDir::toNativeSeparators(m_base->path())),
             qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Faltan: ") + faltan + QLatin1Char('.')), qPrintable(texto));
    DB_Dll& db = DB_Dll::instance();
    QVERIFY(!db.gOpenFlag);
    QCOMPARE(db.gCnn->state(), 0);
    // Start-up stops before the hook, the general parameters and the error log.
    QCOMPARE(m_consultas.veces, 0);
    QVERIFY(ModGlobal::CantidadDecimales.isEmpty());
    QVERIFY(!QFile::exists(m_tmp->file(QStringLiteral("BXERR.LOG"))));
}

// A batch command on such a database prints the one message and ends with status 2.
void TstInicio::baseSinLasTablasEnLote()
{
    // A database with only an unrelated table, so every required table is missing; the inner scope
    // closes the helper before the child process opens the file.
    const QString vacia = m_tmp->file(QStringLiteral("otra.db"));
    {
        SqliteDePrueba otra(vacia);
        otra.ejecutar(QStringLiteral("CREATE TABLE clientes_de_otro (x INTEGER)"));
    }
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Points the child's home variable at the temporary folder.
    entorno.insert(QStringLiteral("RUVANTO_HOME"), m_tmp->path());
    p.setProcessEnvironment(entorno);
    p.start(QDir(qEnvironmentVariable("RUVANTO_BIN")).filePath(QStringLiteral("ruvanto")),
            {QStringLiteral("consultar"), QStringLiteral("@Server=sqlite;"), QStringLiteral("@DbName=%1;").arg(vacia),
             QStringLiteral("@Usuario=admin;"), QStringLiteral("@Password=;")});
    // The child has up to two minutes to finish.
    QVERIFY(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    // Exactly one operator notice goes to standard error, naming the opened file and without ADODB
    // text; standard output stays empty and the exit code is 2.
    QCOMPARE(err.count(QStringLiteral("Aviso al Operador: ")), 1);
    QVERIFY2(err.contains(QStringLiteral("Se abrió el archivo ") + QDir::toNativeSeparators(vacia)), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("ADODB")), qPrintable(err));
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

QTEST_MAIN(TstInicio)
#include "tst_inicio.moc"
