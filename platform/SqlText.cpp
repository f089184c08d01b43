/*
 * Fills a statement's placeholders with quoted text literals in one walk, tracking whether each
 * character lies inside an apostrophe literal.
 */
#include "SqlText.h"

namespace SqlText {
QString conValores(const QString& plantilla, const QVariantList& valores)
{
    QString texto;
    texto.reserve(plantilla.size() + 16 * valores.size());
    qsizetype siguiente = 0;
    bool enLiteral = false;
    for (const QChar c : plantilla) {
        if (c == QLatin1Char('\''))
            enLiteral = !enLiteral;  // a doubled apostrophe leaves and enters again
        // Placeholders past the values given stay as '?'; every value goes in as text, e.g. 5
        // becomes '5'.
        if (c == QLatin1Char('?') && !enLiteral && siguiente < valores.size()) {
            texto += QLatin1Char('\'') + quote(valores.at(siguiente++).toString()) + QLatin1Char('\'');
            continue;
        }
        texto += c;
    }
    return texto;
}
}  // namespace SqlText
