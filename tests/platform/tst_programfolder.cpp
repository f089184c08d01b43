/*
 * Checks how ProgramFolder::path() picks the program's working folder and how ubicar() lays out
 * the data, settings and shared folders. path() is tested in turn against several sources: the
 * RUVANTO_HOME variable, the current folder when no QCoreApplication exists, and the executable's
 * folder when one does. It is also tested against an override that wins over the variable until
 * cleared with an empty string, and against a TempFolder that serves as the program folder while
 * it lives. ubicar() takes an executable folder and an explicit QProcessEnvironment, so its table
 * never changes the process environment.
 */
#include "ProgramFolder.h"
#include "TempFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Runs without an application object, as a batch helper might; the cases that need
// one make their own.
class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function and every data row, so each one starts with
    // RUVANTO_HOME unset and no earlier value leaks in.
    void init() { qunsetenv("RUVANTO_HOME"); }
    void environmentNamesTheFolder_data();
    void environmentNamesTheFolder();
    void withoutApplicationTheCurrentFolder();
    void applicationFolder();
    void overrideWinsAndClears();
    void tempFolderIsTheProgramFolder();
    void folders_data();
    void folders();
};

void TestProgramFolder::environmentNamesTheFolder_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("path");
    // Whether or not the variable ends in a slash, path() gives exactly one trailing slash.
    QTest::newRow("slash added") << "/srv/ruvanto" << "/srv/ruvanto/";
    QTest::newRow("slash kept") << "/srv/ruvanto/" << "/srv/ruvanto/";
}

void TestProgramFolder::environmentNamesTheFolder()
{
    QFETCH(QString, home);
    QFETCH(QString, path);
    qputenv("RUVANTO_HOME", home.toLocal8Bit());
    QCOMPARE(ProgramFolder::path(), path);
}

void TestProgramFolder::withoutApplicationTheCurrentFolder()
{
    // QTEST_APPLESS_MAIN makes no application object. The one built in applicationFolder is a
    // local and is gone when that function returns.
    QVERIFY(!QCoreApplication::instance());
    QCOMPARE(ProgramFolder::path(), QDir::currentPath() + "/");
}

void TestProgramFolder::applicationFolder()
{
    int argc = 1;
    char name[] = "tst_programfolder";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // /proc/self/exe is the Linux link to the running executable. canonicalFilePath resolves it,
    // so the expected folder is the real one and not the link's.
    const QString exeFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    QCOMPARE(ProgramFolder::path(), exeFolder + "/");
}

void TestProgramFolder::overrideWinsAndClears()
{
    qputenv("RUVANTO_HOME", "/srv/ruvanto");
    // The override beats RUVANTO_HOME and also gets a trailing slash. Setting an empty string
    // removes it, and the variable applies again.
    ProgramFolder::setOverride(QStringLiteral("/tmp/elsewhere"));
    QCOMPARE(ProgramFolder::path(), QStringLiteral("/tmp/elsewhere/"));
    ProgramFolder::setOverride(QString());
    QCOMPARE(ProgramFolder::path(), QStringLiteral("/srv/ruvanto/"));
}

void TestProgramFolder::tempFolderIsTheProgramFolder()
{
    QString during;
    {
        // While folder lives, path() is the temporary folder with its trailing slash, and
        // file(name) is that path followed by the name.
        TempFolder folder;
        QVERIFY(folder.isValid());
        during = ProgramFolder::path();
        QCOMPARE(during, folder.path());
        QVERIFY(QFileInfo(folder.makeFolder("TESTIGO")).isDir());
        QCOMPARE(folder.file("BXERR.LOG"), during + "BXERR.LOG");
    }
    // Once the TempFolder is destroyed, its folder no longer exists on disk. path() then falls
    // back to the current folder, because init left RUVANTO_HOME unset.
    QVERIFY(!QFileInfo::exists(during));
    QCOMPARE(ProgramFolder::path(), QDir::currentPath() + "/");
}

// An installed tree in a temporary folder: PREFIX/bin beside PREFIX/share/ruvanto ("{T}" in the
// table stands for the temporary folder).
void TestProgramFolder::folders_data()
{
    // A tree counts as installed only when the executable is in a bin folder with share/ruvanto
    // beside it. Then settings go to PREFIX/etc/ruvanto, shared files to PREFIX/share/ruvanto, and
    // data to RUVANTO_HOME, STATE_DIRECTORY, an absolute XDG_DATA_HOME plus ruvanto, or
    // HOME/.local/share/ruvanto, with RUVANTO_HOME winning over STATE_DIRECTORY. Otherwise all
    // three folders are RUVANTO_HOME when set, else the executable's folder.
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("datos");
    QTest::addColumn<QString>("ajustes");
    QTest::addColumn<QString>("compartidos");
    QTest::newRow("build folder") << "{T}/build/app" << QStringList{"XDG_DATA_HOME=/x"} << false << "{T}/build/app/"
                                  << "{T}/build/app/" << "{T}/build/app/";
    QTest::newRow("build folder, RUVANTO_HOME") << "{T}/build/app" << QStringList{"RUVANTO_HOME=/srv/r"} << false
                                                << "/srv/r/" << "/srv/r/" << "/srv/r/";
    QTest::newRow("a bin folder without share/ruvanto") << "{T}/suelto/bin" << QStringList{"HOME=/home/ana"} << false
                                                        << "{T}/suelto/bin/" << "{T}/suelto/bin/" << "{T}/suelto/bin/";
    QTest::newRow("installed, a person") << "{T}/pre/bin" << QStringList{"XDG_DATA_HOME=/d/ana", "HOME=/home/ana"} << true
                                         << "/d/ana/ruvanto/" << "{T}/pre/etc/ruvanto/" << "{T}/pre/share/ruvanto/";
    QTest::newRow("installed, no XDG_DATA_HOME") << "{T}/pre/bin" << QStringList{"HOME=/home/ana"} << true
                                                 << "/home/ana/.local/share/ruvanto/" << "{T}/pre/etc/ruvanto/"
                                                 << "{T}/pre/share/ruvanto/";
    // This executable folder already ends in a slash, and the results must not double it. A
    // relative XDG_DATA_HOME is passed over for the HOME fallback.
    QTest::newRow("installed, relative XDG_DATA_HOME ignored")
        << "{T}/pre/bin/" << QStringList{"XDG_DATA_HOME=datos", "HOME=/home/ana"} << true
        << "/home/ana/.local/share/ruvanto/" << "{T}/pre/etc/ruvanto/" << "{T}/pre/share/ruvanto/";
    // STATE_DIRECTORY may list several folders separated by colons; only the first is used.
    QTest::newRow("installed, the service") << "{T}/pre/bin" << QStringList{"STATE_DIRECTORY=/var/lib/ruvanto:/var/lib/otra", "HOME=/"}
                                            << true << "/var/lib/ruvanto/" << "{T}/pre/etc/ruvanto/" << "{T}/pre/share/ruvanto/";
    QTest::newRow("installed, RUVANTO_HOME first")
        << "{T}/pre/bin" << QStringList{"RUVANTO_HOME=/srv/r", "STATE_DIRECTORY=/var/lib/ruvanto"} << true << "/srv/r/"
        << "{T}/pre/etc/ruvanto/" << "{T}/pre/share/ruvanto/";
}

void TestProgramFolder::folders()
{
    QFETCH(QString, exe);
    QFETCH(QStringList, env);
    QFETCH(bool, installed);
    QFETCH(QString, datos);
    QFETCH(QString, ajustes);
    QFETCH(QString, compartidos);
    // The folders are really created, because the rows differ only in what exists on disk: pre/bin
    // has share/ruvanto beside it, while suelto/bin and build/app do not. Rows write {T} for the
    // folder, and t() replaces it with this run's temporary path.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/pre/share/ruvanto") && QDir().mkpath(dir.path() + "/pre/bin")
            && QDir().mkpath(dir.path() + "/suelto/bin") && QDir().mkpath(dir.path() + "/build/app"));
    const auto t = [&](QString s) { return s.replace("{T}", dir.path()); };
    QProcessEnvironment entorno;
    // Each entry is split at its first '=' only, so a value may contain further '=' signs.
    for (const QString& e : env)
        entorno.insert(e.section('=', 0, 0), e.section('=', 1));
    const ProgramFolder::Carpetas c = ProgramFolder::ubicar(t(exe), entorno);
    QCOMPARE(c.instalado, installed);
    QCOMPARE(c.datos, t(datos));
    QCOMPARE(c.ajustes, t(ajustes));
    QCOMPARE(c.compartidos, t(compartidos));
}

QTEST_APPLESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
