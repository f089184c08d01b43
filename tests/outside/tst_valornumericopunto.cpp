/*
 * Runs Utiles::ValorNumerico under an English system locale, where VbText reports '.' as the
 * decimal separator. It shows that the comma is then read as grouping only.
 */
#include "Utiles.h"
#include "VbText.h"
#include <QCoreApplication>
#include <QTest>

// Amounts read under an English regional setting, where "." is the decimal point and
// "," only groups thousands.
class TestValorNumericoPunto : public QObject {
    Q_OBJECT
private slots:
    void systemLocaleUsesPoint();
    void valorNumerico_data();
    void valorNumerico();
};

void TestValorNumericoPunto::systemLocaleUsesPoint() { QCOMPARE(VbText::decimalSeparator(), QLatin1Char('.')); }

void TestValorNumericoPunto::valorNumerico_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("point") << "12.5" << 12.5;
    QTest::newRow("thousands and point") << "1,234.5" << 1234.5;
    // The comma is dropped as grouping, so "12,5" reads as 125, not 12.5.
    QTest::newRow("comma only groups") << "12,5" << 125.0;
    QTest::newRow("negative with blanks") << " -3 " << -3.0;
    QTest::newRow("rounded to four decimals") << "0.123456" << 0.1235;
}

void TestValorNumericoPunto::valorNumerico()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Utiles::ValorNumerico(text), expected);
}

int main(int argc, char** argv)
{
    // Set before the application object so that Qt's system locale uses the point.
    qputenv("LC_ALL", "en_US.UTF-8");
    QCoreApplication app(argc, argv);
    TestValorNumericoPunto test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_valornumericopunto.moc"
