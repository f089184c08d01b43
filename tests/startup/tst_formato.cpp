/*
 * Checks ModGlobal::FormatoNumero and ModGlobal::LimpiarTexto. Number formatting depends on the
 * default QLocale, which each row sets and cleanup puts back to the C locale, and on the global
 * CantidadDecimales, which cleanup empties. The decimals argument picks the mode, as the rows
 * show: a positive count, 0 for the currency format's decimals, -1 for the configured count, -2
 * for none, -3 to return the text untouched, while -4 throws AppError. Each data row also checks
 * that the result is a QString.
 */
#include "ModGlobal.h"
#include "AppError.h"
#include <QLocale>
#include <QTest>

class TstFormato : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void formatoNumero_data();
    void formatoNumero();
    void formatoNumeroSinFormatoDevuelveElTexto();
    void formatoNumeroDecimalesNegativosNoValidos();
    void limpiarTexto_data();
    void limpiarTexto();
};

void TstFormato::cleanup()
{
    QLocale::setDefault(QLocale::c());
    ModGlobal::CantidadDecimales.clear();
}

// Each row gives the locale, the input text, the decimals mode, the CantidadDecimales setting and
// the expected text. The input is read with a dot in every locale: "12.5" under es_AR becomes
// "12,50".
void TstFormato::formatoNumero_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("cantidadDecimales");
    QTest::addColumn<QString>("esperado");
    // Two decimals in both separators.
    QTest::newRow("en two") << "en_US" << "12.5" << 2 << "" << "12.50";
    QTest::newRow("es two") << "es_AR" << "12.5" << 2 << "" << "12,50";
    QTest::newRow("de two") << "de_DE" << "12.5" << 2 << "" << "12,50";
    // No decimals: exact halves go to the even digit, no separator left over.
    QTest::newRow("half down to even") << "es_AR" << "12.5" << -2 << "" << "12";
    QTest::newRow("half up to even") << "es_AR" << "13.5" << -2 << "" << "14";
    QTest::newRow("negative half") << "en_US" << "-2.5" << -2 << "" << "-2";
    QTest::newRow("above half") << "en_US" << "2.5001" << -2 << "" << "3";
    QTest::newRow("half in the cents") << "en_US" << "0.125" << 2 << "" << "0.12";
    QTest::newRow("half in the cents up") << "en_US" << "0.135" << 2 << "" << "0.14";
    // Rounds to zero and drops the minus sign, so the result is 0.00 and not -0.00.
    QTest::newRow("tiny negative is zero") << "en_US" << "-0.001" << 2 << "" << "0.00";
    QTest::newRow("leading zero kept") << "es_AR" << "0.05" << 2 << "" << "0,05";
    QTest::newRow("no thousands separator") << "de_DE" << "1234567.891" << 2 << "" << "1234567,89";
    QTest::newRow("more decimals than read") << "en_US" << "1.5" << 6 << "" << "1.500000";
    // Text that is not a number formats as zero with the requested decimals.
    QTest::newRow("not an amount") << "en_US" << "abc" << 2 << "" << "0.00";
    QTest::newRow("empty text") << "es_AR" << "" << -2 << "" << "0";
    // -1: the configured decimals; a blank or wrong setting falls back to the currency's.
    QTest::newRow("configured") << "es_AR" << "12.5" << -1 << "3" << "12,500";
    // A single blank is what Cfg returns for a missing key, so it must fall back to the currency
    // format's two decimals.
    QTest::newRow("configured missing") << "en_US" << "12.5" << -1 << " " << "12.50";
    QTest::newRow("configured not numeric") << "en_US" << "12.5" << -1 << "abc" << "12.50";
    // The ja_JP currency format has no decimals, so 12.5 falls back to 12, rounding half to even.
    QTest::newRow("configured zero currency") << "ja_JP" << "12.5" << -1 << " " << "12";
    // 0: the currency format's decimals.
    QTest::newRow("currency es") << "es_AR" << "7" << 0 << "" << "7,00";
    QTest::newRow("currency ja") << "ja_JP" << "13.5" << 0 << "" << "14";
}

void TstFormato::formatoNumero()
{
    QFETCH(QString, locale);
    QFETCH(QString, numero);
    QFETCH(int, decimales);
    QFETCH(QString, cantidadDecimales);
    QFETCH(QString, esperado);
    QLocale::setDefault(QLocale(locale));
    // Set before the call, because mode -1 reads it.
    ModGlobal::CantidadDecimales = cantidadDecimales;
    const QVariant resultado = ModGlobal::FormatoNumero(numero, decimales);
    QCOMPARE(resultado.typeId(), QMetaType::QString);
    QCOMPARE(resultado.toString(), esperado);
}

void TstFormato::formatoNumeroSinFormatoDevuelveElTexto()
{
    QLocale::setDefault(QLocale(QStringLiteral("es_AR")));
    // Mode -3 returns the input as given, blanks and the trailing letter kept, even though it is
    // not a number.
    QCOMPARE(ModGlobal::FormatoNumero(QStringLiteral(" 12.5x "), -3).toString(), QStringLiteral(" 12.5x "));
}

void TstFormato::formatoNumeroDecimalesNegativosNoValidos()
{
    // -4 is outside the accepted modes and must throw AppError instead of returning a value.
    QVERIFY_THROWS_EXCEPTION(AppError, ModGlobal::FormatoNumero(QStringLiteral("1"), -4));
}

// Line feeds are removed anywhere, even between A and B, while blanks, NULs and code 255 go only
// from the ends; inner blanks and a carriage return stay.
void TstFormato::limpiarTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("NUL padding") << QString(QStringLiteral("ABC") + QString(12, QChar(0))) << "ABC";
    QTest::newRow("blanks") << "  ABC  " << "ABC";
    QTest::newRow("code 255 and line feed") << QString(QChar(0xFF) + QStringLiteral(" A\nB ") + QChar(10)) << "AB";
    QTest::newRow("inner blanks kept") << "A  B" << "A  B";
    QTest::newRow("carriage return kept") << "AB\r" << "AB\r";
    QTest::newRow("all removed") << QString(3, QChar(0)) << "";
}

void TstFormato::limpiarTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(ModGlobal::LimpiarTexto(texto), esperado);
}

QTEST_GUILESS_MAIN(TstFormato)
#include "tst_formato.moc"
