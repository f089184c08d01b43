// The database password kept off the command line: a file of the owner's only, systemd's
// credential, and a password given on the command line taken out of what ps shows.
#include "ArgumentosPropios.h"
#include "ClaveExterna.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/stat.h>

namespace {
// Returns the path on success and an empty string when the file cannot be written, so callers test
// isEmpty. The chmod after writing sets the exact mode regardless of umask.
QString escribir(const QString& ruta, const QByteArray& texto, int modo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        return QString();
    f.close();
    ::chmod(QFile::encodeName(ruta).constData(), modo);
    return ruta;
}

// Holds the arguments as the kernel sees them now, separated by NUL bytes; it is empty when the
// process is gone or unreadable.
QByteArray lineaDeComandos(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TstClaveExterna : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_programa;
    QString m_base;  // the demo's SQLite file, made once

    // Each process is parented to the test object, so Qt deletes it with the object. It is started
    // with exactly the environment given, and the caller does the waiting.
    QProcess* programa(const QStringList& args, const QProcessEnvironment& env)
    {
        auto* p = new QProcess(this);
        p->setProcessEnvironment(env);
        p->start(m_programa, args);
        return p;
    }
    // A null clave leaves out @Password entirely, while an empty one gives "@Password=;"; each
    // parameter is a separate argument ending in ';'.
    QStringList parametros(const QString& clave = QString()) const
    {
        QStringList p{"@Server=sqlite;", "@DbName=" + m_base + ";", "@Usuario=admin;"};
        if (!clave.isNull())
            p << "@Password=" + clave + ";";
        return p;
    }

private slots:
    void initTestCase();
    void archivo_data();
    void archivo();
    void credenciales_data();
    void credenciales();
    void sinClave_data();
    void sinClave();
    void memoriaDeArgumentos();
    void procesoConArchivo_data();
    void procesoConArchivo();
    void procesoSinClaveVisible();
};

// Builds, once for all tests, a demo database with one seller and five vouchers, waiting up to 120
// seconds for it.
void TstClaveExterna::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    QProcess demo;
    demo.start(m_programa, {"demo", m_dir.path() + "/demo", "--vendedores", "1", "--comprobantes", "5"});
    QVERIFY(demo.waitForFinished(120000));
    QCOMPARE(demo.exitCode(), 0);
    m_base = m_dir.path() + "/demo/ruvanto.db";
    QVERIFY(QFile::exists(m_base));
}

// Only the first line counts; its CR/LF is stripped, but leading blanks, inner blanks and ';' are
// kept. A mode that gives the group or others any bit is refused, with an error naming the file.
void TstClaveExterna::archivo_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("clave");   // null: refused
    QTest::addColumn<QString>("error");   // a piece of the message
    QTest::newRow("0600") << QByteArray("secreto\n") << 0600 << "secreto" << "";
    QTest::newRow("0400, CRLF, blanks and ; kept") << QByteArray(" se;cre to\r\n") << 0400 << " se;cre to" << "";
    QTest::newRow("first line only") << QByteArray("uno\ndos\n") << 0600 << "uno" << "";
    QTest::newRow("no line end, UTF-8") << QByteArray("contraseña") << 0600 << "contraseña" << "";
    QTest::newRow("0644 refused") << QByteArray("secreto\n") << 0644 << QString() << "permisos 0644";
    QTest::newRow("0640 refused") << QByteArray("secreto\n") << 0640 << QString() << "chmod 600";
    QTest::newRow("0602 refused") << QByteArray("secreto\n") << 0602 << QString() << "otros usuarios";
}

void TstClaveExterna::archivo()
{
    QFETCH(QByteArray, texto);
    QFETCH(int, modo);
    QFETCH(QString, clave);
    QFETCH(QString, error);
    const QString ruta = escribir(m_dir.path() + "/clave-" + QTest::currentDataTag(), texto, modo);
    QVERIFY(!ruta.isEmpty());
    // The environment starts empty, not from the system's, so only the variables set here are
    // seen.
    QProcessEnvironment env;
    env.insert("RUVANTO_PASSWORD_FILE", ruta);
    // The file named counts over systemd's credential.
    env.insert("CREDENTIALS_DIRECTORY", m_dir.path());
    const ModGlobal::ClaveExterna r = ModGlobal::LeerClaveExterna(env);
    QCOMPARE(r.hallada, !clave.isNull());
    if (clave.isNull()) {
        QVERIFY2(r.error.contains(error) && r.error.contains(ruta), qPrintable(r.error));
        QVERIFY(r.clave.isEmpty());
    } else {
        QCOMPARE(r.clave, clave);
        QVERIFY(r.error.isEmpty());
    }
}

void TstClaveExterna::credenciales_data()
{
    // "{T}" is replaced by this case's folder. The credential file is ruvanto-password inside
    // CREDENTIALS_DIRECTORY; with no variable set it is not looked for, even though the file
    // exists.
    QTest::addColumn<QStringList>("env");   // {T}: a folder of this case
    QTest::addColumn<bool>("conCredencial");
    QTest::addColumn<bool>("hallada");
    QTest::addColumn<QString>("error");
    QTest::newRow("systemd's credential") << QStringList{"CREDENTIALS_DIRECTORY={T}"} << true << true << "";
    QTest::newRow("a credentials folder without ours") << QStringList{"CREDENTIALS_DIRECTORY={T}"} << false << false << "";
    QTest::newRow("nothing set") << QStringList{} << true << false << "";
    QTest::newRow("a missing file named") << QStringList{"RUVANTO_PASSWORD_FILE={T}/no-existe"} << true << false << "no existe";
    QTest::newRow("a folder named") << QStringList{"RUVANTO_PASSWORD_FILE={T}"} << false << false << "no es un archivo";
}

void TstClaveExterna::credenciales()
{
    QFETCH(QStringList, env);
    QFETCH(bool, conCredencial);
    QFETCH(bool, hallada);
    QFETCH(QString, error);
    const QString carpeta = m_dir.path() + "/cred-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(carpeta));
    // systemd leaves the credential readable by the service only; its mode is not ours to judge.
    if (conCredencial)
        QVERIFY(!escribir(carpeta + "/ruvanto-password", "de systemd\n", 0444).isEmpty());
    QProcessEnvironment entorno;
    for (QString e : env)
        entorno.insert(e.section('=', 0, 0), e.section('=', 1).replace("{T}", carpeta));
    const ModGlobal::ClaveExterna r = ModGlobal::LeerClaveExterna(entorno);
    QCOMPARE(r.hallada, hallada);
    QCOMPARE(r.clave, hallada ? QStringLiteral("de systemd") : QString());
    QVERIFY2(error.isEmpty() ? r.error.isEmpty() : r.error.contains(error), qPrintable(r.error));
}

// Each value is cleared up to the next ';' or the end, and a value containing '=' is cleared
// whole. With blanks before the sign, everything from the first blank to the ';' goes, so
// "@password = x;" becomes "@password;".
void TstClaveExterna::sinClave_data()
{
    QTest::addColumn<QByteArray>("argumento");
    QTest::addColumn<QByteArray>("limpio");
    QTest::newRow("alone") << QByteArray("@Password=secreto;") << QByteArray("@Password=;");
    QTest::newRow("any case") << QByteArray("@PASSWORD=Secreto;") << QByteArray("@PASSWORD=;");
    QTest::newRow("blanks before the sign") << QByteArray("@password = secreto;") << QByteArray("@password;");
    QTest::newRow("without its semicolon") << QByteArray("@Password=secreto") << QByteArray("@Password=");
    QTest::newRow("among others in one word") << QByteArray("@Server=s; @Password=x=y; @Usuario=u;")
                                              << QByteArray("@Server=s; @Password=; @Usuario=u;");
    QTest::newRow("twice") << QByteArray("@Password=a;@Password=b;") << QByteArray("@Password=;@Password=;");
    QTest::newRow("another parameter") << QByteArray("@Server=sqlite;") << QByteArray("@Server=sqlite;");
    QTest::newRow("empty password") << QByteArray("@Password=;") << QByteArray("@Password=;");
}

void TstClaveExterna::sinClave()
{
    QFETCH(QByteArray, argumento);
    QFETCH(QByteArray, limpio);
    QCOMPARE(ModGlobal::SinClave(argumento), limpio);
}

// The process's own argument memory loses the password; the copies the program reads keep it.
void TstClaveExterna::memoriaDeArgumentos()
{
    // The arguments live in writable stack buffers, as a real argv does, so the routine can
    // overwrite them in place.
    char programa[] = "ruvanto";
    char servidor[] = "@Server=sqlite;";
    char clave[] = "@Password=muy-secreta;";
    char* argv[] = {programa, servidor, clave, nullptr};
    ModGlobal::ArgumentosPropios propios(3, argv);
    QCOMPARE(propios.argc(), 3);
    QCOMPARE(QByteArray(propios.argv()[1]), QByteArray("@Server=sqlite;"));
    QCOMPARE(QByteArray(propios.argv()[2]), QByteArray("@Password=muy-secreta;"));
    // The copies end with a null pointer, like argv.
    QCOMPARE(propios.argv()[3], nullptr);
    QCOMPARE(QByteArray(servidor, sizeof servidor - 1), QByteArray("@Server=sqlite;"));
    QByteArray esperado("@Password=;");
    esperado.resize(sizeof clave - 1, '\0');
    // The original buffer keeps its 22-byte length: "@Password=;" takes 11 bytes and the other 11
    // become NULs, while the server argument is left as it was.
    QCOMPARE(QByteArray(clave, sizeof clave - 1), esperado);
}

// Run as the program: a loose file ends it with its reason and exit status 2, a good one opens.
void TstClaveExterna::procesoConArchivo_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("estado");
    QTest::newRow("0600 opens") << 0600 << 0;
    QTest::newRow("0644 refused") << 0644 << 2;
}

void TstClaveExterna::procesoConArchivo()
{
    QFETCH(int, modo);
    QFETCH(int, estado);
    // The file holds only a line end, so an accepted file gives an empty password.
    const QString ruta = escribir(m_dir.path() + "/proceso-" + QTest::currentDataTag(), "\n", modo);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RUVANTO_PASSWORD_FILE", ruta);
    env.insert("RUVANTO_HOME", m_dir.path());
    QProcess* p = programa(QStringList{"consultar", "--fecha-desde", "01/01/2000"} + parametros(), env);
    QVERIFY(p->waitForFinished(120000));
    const QString errores = QString::fromUtf8(p->readAllStandardError());
    QCOMPARE(p->exitCode(), estado);
    // Only a refused file puts "chmod 600" and the file's path on standard error.
    QCOMPARE(errores.contains("chmod 600 " + ruta), estado != 0);
}

// A long run ("vigilar") started with the password on its command line: /proc/PID/cmdline soon
// shows every argument but the password, while the run goes on.
void TstClaveExterna::procesoSinClaveVisible()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RUVANTO_HOME", m_dir.path());
    const QByteArray secreto("NoDebeVerse-42");
    QProcess* p = programa(QStringList{"vigilar", "--intervalo", "600"} + parametros(QString::fromLatin1(secreto)), env);
    QVERIFY(p->waitForStarted());
    QByteArray visto;
    QDeadlineTimer limite(60000);
    // The first look may come before the program's first instruction; it must change soon after.
    do {
        // Polls every 50 ms for up to 60 seconds, stopping when cmdline is readable and lacks the
        // password, or when the process stops running.
        visto = lineaDeComandos(p->processId());
        if (!visto.isEmpty() && !visto.contains(secreto))
            break;
        QTest::qWait(50);
    } while (!limite.hasExpired() && p->state() == QProcess::Running);
    QVERIFY2(p->state() == QProcess::Running, p->readAllStandardError().constData());
    QVERIFY2(!visto.contains(secreto), visto.constData());
    // The password argument stays present but empty, and the other arguments are kept.
    QVERIFY2(visto.contains(QByteArray("@Password=;")) && visto.contains(QByteArray("@Usuario=admin;")), visto.constData());
    // Its own ending is not what is looked at here (it may not yet watch for SIGTERM).
    p->kill();
    QVERIFY(p->waitForFinished(60000));
}

// Runs with a core application only, since these tests create no widgets.
QTEST_GUILESS_MAIN(TstClaveExterna)
#include "tst_claveexterna.moc"
