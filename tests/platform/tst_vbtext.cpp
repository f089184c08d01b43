/*
 * Checks VbText's conversion of variants and doubles to text, and of text to dates, under the
 * Spanish regional setting that main() puts in place before the application object exists. Qt runs
 * the slots in the order they are declared, so systemLocaleIsSpanish runs first and shows whether
 * every later expected string with a decimal comma can hold. number() is tested in two ways: with
 * fixed rows for edge cases, and with a seeded random comparison against Qt's own rounding to 15
 * significant digits.
 */
#include "VbText.h"
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

// Runs under a Spanish regional setting, so the decimal separator is a comma and a
// number written with the C locale's point would show.
class TestVbText : public QObject {
    Q_OBJECT
private slots:
    void systemLocaleIsSpanish();
    void str_data();
    void str();
    void number_data();
    void number();
    void numberAsQtRoundsIt();
    void parseDate_data();
    void parseDate();
};

void TestVbText::systemLocaleIsSpanish() { QCOMPARE(VbText::decimalSeparator(), QLatin1Char(',')); }

void TestVbText::str_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty variant") << QVariant() << "";
    // A QVariant built from a type with no value is null, like a NULL column of a database. str()
    // must give an empty string for it, not "0".
    QTest::newRow("database null") << QVariant(QMetaType::fromType<int>()) << "";
    QTest::newRow("text") << QVariant(" FA ") << " FA ";
    QTest::newRow("integer") << QVariant(-42) << "-42";
    QTest::newRow("long") << QVariant(qlonglong(1234567890123)) << "1234567890123";
    QTest::newRow("double") << QVariant(12.5) << "12,5";
    QTest::newRow("whole double") << QVariant(3.0) << "3";
    // Booleans are written in English, whatever the regional setting.
    QTest::newRow("boolean") << QVariant(true) << "True";
    QTest::newRow("date") << QVariant(QDate(2005, 10, 7)) << "07/10/2005";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2005, 10, 7), QTime(14, 5, 9))) << "07/10/2005 14:05:09";
    // A time of exactly 00:00 is dropped, and only the date is shown.
    QTest::newRow("midnight is the date") << QVariant(QDateTime(QDate(2005, 10, 7), QTime(0, 0))) << "07/10/2005";
    QTest::newRow("first four-digit year") << QVariant(QDate(1000, 1, 2)) << "02/01/1000";
    QTest::newRow("last four-digit year") << QVariant(QDate(9999, 12, 31)) << "31/12/9999";
    // The expected text is whatever QDate's own "yyyy" gives, so this row only pins str() to Qt's
    // behaviour for years below 1000.
    QTest::newRow("three-digit year") << QVariant(QDate(999, 12, 31)) << QDate(999, 12, 31).toString(u"dd/MM/yyyy");
}

void TestVbText::str()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(VbText::str(value), text);
}

void TestVbText::number_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 12.5 << "12,5";
    QTest::newRow("no group separator") << 1234567.891 << "1234567,891";
    // 0.1 + 0.2 is stored as 0.30000000000000004. Rounded to 15 significant digits it is 0.3, so
    // the trailing noise never shows.
    QTest::newRow("binary noise is cut at 15 digits") << 0.1 + 0.2 << "0,3";
    QTest::newRow("negative whole") << -3.0 << "-3";
    // Negative zero is shown without its sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("small") << 0.0001 << "0,0001";
    QTest::newRow("large, no exponent") << 1e15 << "1000000000000000";
    // The value has 16 significant digits. Cutting to 15 leaves ...482 with a half after it, which
    // rounds up to ...483.
    QTest::newRow("halfway at the 15th digit goes up") << 399081962545482.5 << "399081962545483";
    // The value is -1234567890123.125, and its 15th digit is followed by exactly a half. The
    // result is rounded away from zero, to ...13, so the number becomes more negative.
    QTest::newRow("halfway below zero goes down") << -1234567890123.125 << "-1234567890123,13";
    QTest::newRow("leading zero of the decimals") << 0.05 << "0,05";
    QTest::newRow("negative with decimals") << -1234.5 << "-1234,5";
    QTest::newRow("fifteen digits, four decimals") << 99999999999.9999 << "99999999999,9999";
    // Only the first 15 digits are kept: 239155848680807, whose next digit is 0, so nothing
    // rounds. The remaining five places are written as zeros, with no exponent.
    QTest::newRow("past 15 digits, zeros") << 23915584868080701440.0 << "23915584868080700000";
}

void TestVbText::number()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(VbText::number(value), text);
}

// The shortest form of the value rounded to 15 significant digits, as Qt's conversions
// give it, for values of every size and sign.
void TestVbText::numberAsQtRoundsIt()
{
    // The fixed seed makes every run draw the same 40000 values, so a failure can be repeated.
    QRandomGenerator random(20261213);
    QLocale c = QLocale::c();
    // The C locale without group separators writes the point form of the number. The code below
    // then swaps the point for the expected comma.
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int i = 0; i < 40000; ++i) {
        double value = 0;
        if (i % 2 == 0) {
            // bounded(-12, 22) gives exponents from -12 to 21. Every sixth iteration (even and a
            // multiple of 3) also adds a whole number of hundredths, from 0 to 999.99.
            const int exponent = random.bounded(-12, 22);
            value = (random.generateDouble() - 0.5) * std::pow(10.0, exponent)
                + (i % 3 == 0 ? double(random.bounded(100000)) / 100 : 0);
        } else {
            // Few decimals, as amounts and weights have, up to and past fifteen digits.
            const int digits = random.bounded(1, 18);
            // The integer has 1 to 17 digits, a random sign, and is divided by 10^0 up to 10^6.
            // This covers amounts that reach and pass 15 significant digits.
            const double whole = std::floor(random.generateDouble() * std::pow(10.0, digits));
            value = (random.bounded(2) ? -whole : whole) / std::pow(10.0, random.bounded(0, 7));
        }
        // This is the reference value: Qt formats it with 15 significant digits and reads it back,
        // which gives the value number() must show.
        const double rounded = QString::number(value, 'g', 15).toDouble();
        // Zero is written as "0" apart from the rest, so a rounded -0.0 gets no sign.
        // FloatingPointShortest then writes the fewest digits that read back to the rounded value.
        const QString expected =
            rounded == 0 ? QStringLiteral("0")
                         : c.toString(rounded, 'f', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(VbText::number(value), expected);
    }
}

void TestVbText::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDate oct7(2005, 10, 7);
    QTest::newRow("dd/mm/yyyy") << "07/10/2005" << QDateTime(oct7, QTime(0, 0));
    QTest::newRow("d/m/yyyy") << "7/3/2004" << QDateTime(QDate(2004, 3, 7), QTime(0, 0));
    // Two-digit years are read as 2005 for 05 and as 1945 for 45, across the century break.
    QTest::newRow("two-digit year this century") << "07/10/05" << QDateTime(oct7, QTime(0, 0));
    QTest::newRow("two-digit year last century") << "07/10/45" << QDateTime(QDate(1945, 10, 7), QTime(0, 0));
    QTest::newRow("with hours and minutes") << "07/10/2005 14:05" << QDateTime(oct7, QTime(14, 5));
    // Spaces before and after the text are ignored.
    QTest::newRow("with seconds") << " 07/10/2005 14:05:09 " << QDateTime(oct7, QTime(14, 5, 9));
    QTest::newRow("database form") << "2005-10-07 14:05:09" << QDateTime(oct7, QTime(14, 5, 9));
    QTest::newRow("no such day") << "31/02/2005" << QDateTime();
    // Dates are read day first, so 13 is taken as the month and the text is not a date.
    QTest::newRow("month first is no date") << "10/13/2005" << QDateTime();
    QTest::newRow("no such hour") << "07/10/2005 25:00" << QDateTime();
    QTest::newRow("mixed separators") << "07/10-2005" << QDateTime();
    QTest::newRow("words") << "hoy" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestVbText::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(VbText::parseDate(text), expected);
    // isDate() must agree with parseDate() on every row, the invalid ones included.
    QCOMPARE(VbText::isDate(text), expected.isValid());
}

int main(int argc, char** argv)
{
    // The variable is set before QCoreApplication is built, so the system locale Qt reads is
    // Spanish. The locale must be available on the machine for the comma to appear.
    qputenv("LC_ALL", "es_AR.UTF-8");
    QCoreApplication app(argc, argv);
    TestVbText test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_vbtext.moc"
