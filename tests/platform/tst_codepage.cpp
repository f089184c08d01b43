/*
 * Checks CodePage's conversion between QString and single-byte text. toAnsi and fromAnsi must undo
 * each other wherever the text fits, and every byte value must survive a trip through fromAnsi and
 * back. field must turn text into a fixed-width byte field. Each case is one data row that gives
 * the text and the exact bytes expected, compared with QCOMPARE.
 */
#include "CodePage.h"
#include <QTest>

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void toAnsi_data();
    void toAnsi();
    void everyByteComesBackUnchanged();
    void field_data();
    void field();
};

void TestCodePage::toAnsi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "ABC 123" << QByteArray("ABC 123");
    QTest::newRow("latin-1 range") << QStringLiteral("Peña Núñez ü") << QByteArray("Pe\xF1" "a N\xFA\xF1" "ez \xFC");
    QTest::newRow("euro and quotes") << QStringLiteral("€ “x” – ‰") << QByteArray("\x80 \x93x\x94 \x96 \x89");
    QTest::newRow("ligatures and carons") << QStringLiteral("ŒœŠšŽžŸ") << QByteArray("\x8C\x9C\x8A\x9A\x8E\x9E\x9F");
    // A character with no byte in the code page becomes a single '?', and that '?' also stops
    // toAnsi() from checking the reverse conversion.
    QTest::newRow("outside the code page") << QStringLiteral("a中b") << QByteArray("a?b");
    // A character outside the basic plane is two UTF-16 units in a QString, yet it must give one
    // '?', not two.
    QTest::newRow("outside the basic plane is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("CR LF") << QStringLiteral("\r\n") << QByteArray("\r\n");
}

void TestCodePage::toAnsi()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage::toAnsi(text), bytes);
    // Only lossless rows are converted back: a '?' in the bytes means something was replaced, so
    // fromAnsi could not return the original text.
    if (!bytes.contains('?'))
        QCOMPARE(CodePage::fromAnsi(bytes), text);
}

void TestCodePage::everyByteComesBackUnchanged()
{
    QByteArray all;
    // Builds bytes 0 to 255 once each, so fromAnsi must give exactly one QChar per byte and toAnsi
    // must restore all 256 without merging or losing any.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = CodePage::fromAnsi(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(CodePage::toAnsi(text), all);
}

void TestCodePage::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("padded") << "FA" << 4 << QByteArray("FA  ");
    QTest::newRow("cut") << "ABCDEFG" << 3 << QByteArray("ABC");
    QTest::newRow("exact") << "ABC" << 3 << QByteArray("ABC");
    // The width counts bytes after conversion: 'Ñandú' is five characters and five bytes, so width
    // 6 adds one blank.
    QTest::newRow("accent is one byte") << QStringLiteral("Ñandú") << 6 << QByteArray("\xD1" "and\xFA ");
    QTest::newRow("leading blanks kept") << "  7" << 4 << QByteArray("  7 ");
    QTest::newRow("empty") << "" << 2 << QByteArray("  ");
    // Width zero yields an empty array, not a blank.
    QTest::newRow("no width") << "ABC" << 0 << QByteArray();
    QTest::newRow("accent past the cut") << QStringLiteral("ABCÑ") << 3 << QByteArray("ABC");
    // The cut is made in bytes, so an accented character that falls inside the width is kept as
    // its single byte.
    QTest::newRow("accent at the cut") << QStringLiteral("ABÑD") << 3 << QByteArray("AB\xD1");
    // A supplementary character is two QChars but one byte, so 'A', '?' and 'B' fill width 3 and
    // 'C' is cut.
    QTest::newRow("outside the basic plane is one byte")
        << QStringLiteral("A\U0001F600BC") << 3 << QByteArray("A?B");
    QTest::newRow("outside the basic plane at the cut") << QStringLiteral("AB\U0001F600") << 3 << QByteArray("AB?");
    // An unpaired high surrogate is not dropped: it becomes one '?', and the field is padded out
    // to 4.
    QTest::newRow("lone surrogate is one byte") << QString(QChar(0xD800)) + QStringLiteral("AB") << 4
                                                << QByteArray("?AB ");
}

void TestCodePage::field()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage::field(text, width), bytes);
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
