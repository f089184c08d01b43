#include "SumaFija.h"
#include "AppError.h"
#include <cmath>

namespace {
constexpr long double Escala = 10000.0L;
// Beyond this many ten-thousandths a long double no longer converts into 128 bits.
constexpr long double Limite = 1.7e38L;

[[noreturn]] void desbordado(const QString& rutina)
{
    throw AppError(ErrNum::Overflow, QStringLiteral("Desbordamiento: el valor es demasiado grande para sumarlo"), rutina);
}
}  // namespace

void SumaFija::agregar(double monto, const QString& rutina)
{
    const long double escalado = std::round(static_cast<long double>(monto) * Escala);
    if (!std::isfinite(escalado) || std::fabs(escalado) >= Limite)
        desbordado(rutina);
    Entero suma = 0;
    if (__builtin_add_overflow(m_diezmilesimos, static_cast<Entero>(escalado), &suma))
        desbordado(rutina);
    m_diezmilesimos = suma;
}

double SumaFija::valor() const
{
    // Divided in the wider type: rounded to a double once.
    return static_cast<double>(static_cast<long double>(m_diezmilesimos) / Escala);
}
