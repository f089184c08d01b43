#include "ProgramFolder.h"
#include "TempFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

// Runs without an application object, as a batch helper might; the cases that need
// one make their own.
class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void init() { qunsetenv("RUVANTO_HOME"); }
    void environmentNamesTheFolder_data();
    void environmentNamesTheFolder();
    void withoutApplicationTheCurrentFolder();
    void applicationFolder();
    void overrideWinsAndClears();
    void tempFolderIsTheProgramFolder();
};

void TestProgramFolder::environmentNamesTheFolder_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("path");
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
    QVERIFY(!QCoreApplication::instance());
    QCOMPARE(ProgramFolder::path(), QDir::currentPath() + "/");
}

void TestProgramFolder::applicationFolder()
{
    int argc = 1;
    char name[] = "tst_programfolder";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString exeFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    QCOMPARE(ProgramFolder::path(), exeFolder + "/");
}

void TestProgramFolder::overrideWinsAndClears()
{
    qputenv("RUVANTO_HOME", "/srv/ruvanto");
    ProgramFolder::setOverride(QStringLiteral("/tmp/elsewhere"));
    QCOMPARE(ProgramFolder::path(), QStringLiteral("/tmp/elsewhere/"));
    ProgramFolder::setOverride(QString());
    QCOMPARE(ProgramFolder::path(), QStringLiteral("/srv/ruvanto/"));
}

void TestProgramFolder::tempFolderIsTheProgramFolder()
{
    QString during;
    {
        TempFolder folder;
        QVERIFY(folder.isValid());
        during = ProgramFolder::path();
        QCOMPARE(during, folder.path());
        QVERIFY(QFileInfo(folder.makeFolder("TESTIGO")).isDir());
        QCOMPARE(folder.file("BXERR.LOG"), during + "BXERR.LOG");
    }
    QVERIFY(!QFileInfo::exists(during));
    QCOMPARE(ProgramFolder::path(), QDir::currentPath() + "/");
}

QTEST_APPLESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
