/*
 * Reads a text of the form name = 'value'. The name is what stands before the first "=", and it
 * must not be blank. The value runs from the first apostrophe after the "=" to the last
 * apostrophe, so "T = 'a'b'" gives a'b. Error positions are 1-based, so igual + 2 points just past
 * the "=".
 */
#include "FormulaParametro.h"
#include "FormulaError.h"

FormulaParametro FormulaParametro::leer(const QString& texto)
{
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    if (igual < 0)
        throw FormulaError::en(texto, 1, QStringLiteral("se esperaba Nombre = 'valor'"));
    FormulaParametro p;
    p.nombre = texto.left(igual).trimmed();
    if (p.nombre.isEmpty())
        throw FormulaError::en(texto, 1, QStringLiteral("falta el nombre antes de \"=\""));
    const qsizetype abre = texto.indexOf(QLatin1Char('\''), igual + 1);
    const qsizetype cierra = texto.lastIndexOf(QLatin1Char('\''));
    if (abre < 0 || cierra <= abre)
        throw FormulaError::en(texto, static_cast<int>(igual) + 2,
                               QStringLiteral("el valor debe ir entre apóstrofos"));
    // Only spaces may follow the closing apostrophe; anything else is reported at the character
    // right after it.
    if (!texto.mid(cierra + 1).trimmed().isEmpty())
        throw FormulaError::en(texto, static_cast<int>(cierra) + 2,
                               QStringLiteral("sobra texto después del apóstrofo que cierra el valor"));
    p.valor = texto.mid(abre + 1, cierra - abre - 1);
    return p;
}
