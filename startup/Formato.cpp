#include "ModGlobal.h"
#include "AppError.h"
#include "TextoVb.h"
#include "Utiles.h"
#include <QLocale>
#include <cmath>

namespace ModGlobal {
namespace {
constexpr int SinFormato = -3;
constexpr int SinDecimales = -2;
constexpr int DecimalesConfigurados = -1;
constexpr int DecimalesDeMoneda = 0;
constexpr long ArgumentoNoValido = 5;

// The number of fractional digits of the user's currency format (0 when it has none).
int decimalesDeMoneda(const QLocale& locale)
{
    const QString muestra = locale.toCurrencyString(1.0, QStringLiteral(" "));
    const qsizetype punto = muestra.lastIndexOf(locale.decimalPoint());
    if (punto < 0)
        return 0;
    int cifras = 0;
    for (qsizetype i = punto + locale.decimalPoint().size(); i < muestra.size() && muestra.at(i).isDigit(); ++i)
        ++cifras;
    return cifras;
}

// The amount rounded to `decimales` places, an exact half to the even digit. The
// amount carries four decimals, so it is rounded as a whole number of ten-thousandths.
QString redondear(double monto, int decimales, const QString& separador)
{
    constexpr int DecimalesDelMonto = 4;
    const long double escalado = std::nearbyint(static_cast<long double>(monto) * 10000.0L);
    QString cifras;
    if (std::fabs(escalado) < 9e17L) {
        long long n = static_cast<long long>(escalado);
        const bool negativo = n < 0;
        n = negativo ? -n : n;
        if (decimales < DecimalesDelMonto) {
            long long divisor = 1;
            for (int i = decimales; i < DecimalesDelMonto; ++i)
                divisor *= 10;
            const long long resto = n % divisor;
            n /= divisor;
            if (2 * resto > divisor || (2 * resto == divisor && n % 2 == 1))
                ++n;
        }
        cifras = QString::number(n);
        const int fraccion = std::min(decimales, DecimalesDelMonto);
        if (cifras.size() <= fraccion)
            cifras = QString(fraccion - cifras.size() + 1, QLatin1Char('0')) + cifras;
        if (decimales > DecimalesDelMonto)
            cifras += QString(decimales - DecimalesDelMonto, QLatin1Char('0'));
        if (negativo && n != 0)
            cifras.prepend(QLatin1Char('-'));
    } else {
        // Too large for the whole-number path; such an amount has no fraction left anyway.
        cifras = QString::number(static_cast<double>(std::nearbyint(monto)), 'f', 0)
            + QString(decimales, QLatin1Char('0'));
    }
    if (decimales > 0)
        cifras.insert(cifras.size() - decimales, separador);
    return cifras;
}
}  // namespace

QVariant FormatoNumero(const QString& numero, const QVariant& decimales)
{
    int d = static_cast<int>(std::lrint(decimales.toDouble()));
    if (d == SinFormato)
        return numero;
    const QLocale locale;
    if (d == DecimalesConfigurados) {
        // The setting is read once per value it takes, not once per amount.
        static QString leido;
        static int configurados = 0;
        static bool hayLeido = false;
        if (!hayLeido || leido != CantidadDecimales) {
            configurados = static_cast<int>(std::lrint(TextoVb::Val(CantidadDecimales)));
            leido = CantidadDecimales;
            hayLeido = true;
        }
        d = configurados;
    }
    if (d == DecimalesDeMoneda)
        d = decimalesDeMoneda(locale);
    if (d == SinDecimales)
        d = 0;
    if (d < 0)
        throw AppError(ArgumentoNoValido, QStringLiteral("Argumento o llamada a procedimiento no válida"),
                       QStringLiteral("FormatoNumero"));
    return redondear(Utiles::ValorNumerico(numero), d, locale.decimalPoint());
}

QString LimpiarTexto(const QVariant& texto)
{
    return TextoVb::Trim(Utiles::QuitarCaracteres(texto.toString(), QChar(0), QChar(0xFF), QChar(10)));
}
}  // namespace ModGlobal
