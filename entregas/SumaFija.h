#pragma once
// A sum of amounts kept exactly in ten-thousandths (the four decimals every amount is
// read with), in 128 bits: a total of many large amounts neither drifts nor wraps. An
// amount or a sum beyond what it can hold is an overflow error, never a bent number.
#include <QString>

class SumaFija {
public:
    // Adds the amount, rounded to four decimals. Throws AppError 6 ("Desbordamiento",
    // source: rutina) when the amount is no finite number or the sum would not fit.
    void agregar(double monto, const QString& rutina);
    // The sum as the nearest double.
    double valor() const;

private:
    __extension__ using Entero = __int128;
    Entero m_diezmilesimos = 0;
};
