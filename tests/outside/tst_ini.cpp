/*
 * Writes a CN000pr.INI into a temporary folder and reads it back with Ini::LeerIni. Section and
 * key match regardless of case, and the first of two equal keys wins. A section written twice is
 * searched in both parts, and a missing file, section or key gives the default. Bare file names
 * are looked for in the folder of the latest TempFolder, as the comment in
 * absolutePathIsUsedAsGiven says, while an absolute path is read where it points.
 */
#include "CodePage.h"
#include "Ini.h"
#include "TempFolder.h"
#include <QCoreApplication>
#include <QFile>
#include <QTest>

// Reads CN000pr.INI from a temporary program folder.
class TestIni : public QObject {
    Q_OBJECT
private slots:
    void leerIni_data();
    void leerIni();
    void missingFileGivesDefault();
    void windowsTextIsRead();
    void absolutePathIsUsedAsGiven();
};

namespace {
// CRLF endings, section names holding '|', a comment line, and a later [iconos] that repeats
// [Iconos] in another case.
const QByteArray Contenido =
    "; station settings\r\n"
    "[SERVIDOR|ANA]\r\n"
    "FlatToolbars = 0\r\n"
    "Vacia=\r\n"
    "Comillas=\" con blancos \"\r\n"
    "[Iconos]\r\n"
    "IconoDelSistema=ICONQUVA\r\n"
    "IconoDelSistema=SEGUNDO\r\n"
    "[Otra]\r\n"
    "FlatToolbars=2\r\n"
    "[iconos]\r\n"
    "Extra=en la repeticion\r\n";

void escribir(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Opened without QIODevice::Text, so the bytes, CRLF endings included, reach the file
    // unchanged.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

void TestIni::leerIni_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact names") << "SERVIDOR|ANA" << "FlatToolbars" << "0";
    QTest::newRow("section and key in another case") << "servidor|ana" << "FLATTOOLBARS" << "0";
    QTest::newRow("key of another section does not count") << "Iconos" << "FlatToolbars" << "por omision";
    QTest::newRow("first of two equal keys") << "Iconos" << "IconoDelSistema" << "ICONQUVA";
    QTest::newRow("section written twice") << "Iconos" << "Extra" << "en la repeticion";
    QTest::newRow("missing section") << "PC2|LUIS" << "FlatToolbars" << "por omision";
    QTest::newRow("missing key") << "SERVIDOR|ANA" << "Otra" << "por omision";
    QTest::newRow("key without value is empty") << "SERVIDOR|ANA" << "Vacia" << "";
    // Surrounding double quotes are stripped, and the blanks they enclosed stay.
    QTest::newRow("quotes removed, blanks kept") << "SERVIDOR|ANA" << "Comillas" << " con blancos ";
    // A line starting with ';' is a comment and is never read as a key, even when asked for by its
    // full text.
    QTest::newRow("comment is no key") << "SERVIDOR|ANA" << "; station settings" << "por omision";
}

void TestIni::leerIni()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TempFolder folder;
    escribir(folder.file("CN000pr.INI"), Contenido);
    QCOMPARE(Ini::LeerIni("CN000pr.INI", section, key, "por omision"), expected);
}

void TestIni::missingFileGivesDefault()
{
    TempFolder folder;
    QCOMPARE(Ini::LeerIni("CN000pr.INI", "Iconos", "IconoDelSistema", "ICONBRIXON"), QStringLiteral("ICONBRIXON"));
    // An empty file name also gives the default rather than an error.
    QCOMPARE(Ini::LeerIni("", "Iconos", "IconoDelSistema", "ICONBRIXON"), QStringLiteral("ICONBRIXON"));
}

void TestIni::windowsTextIsRead()
{
    TempFolder folder;
    // The file is written in the ANSI code page, so Ñ and ú must be decoded back. The upper-case
    // "AÑO" must still match [Año].
    escribir(folder.file("CN000pr.INI"), CodePage::toAnsi(QStringLiteral("[Año]\r\nClave=Ñandú\r\n")));
    QCOMPARE(Ini::LeerIni("CN000pr.INI", "AÑO", "clave", ""), QStringLiteral("Ñandú"));
}

void TestIni::absolutePathIsUsedAsGiven()
{
    TempFolder program;
    TempFolder other;  // the program folder now
    escribir(program.file("otro.ini"), "[A]\nB=1\n");
    // The absolute path is read even though it lies outside the current program folder. The bare
    // name is looked for in the other folder, which has no such file, so the default "0" comes
    // back.
    QCOMPARE(Ini::LeerIni(program.file("otro.ini"), "a", "b", "0"), QStringLiteral("1"));
    QCOMPARE(Ini::LeerIni("otro.ini", "a", "b", "0"), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
