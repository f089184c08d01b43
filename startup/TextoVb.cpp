#include "TextoVb.h"

namespace TextoVb {
QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere, as the original did; the
    // number ends at the first other character that cannot continue it.
    QString digits;
    bool point = false;
    bool exponent = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        const QChar last = digits.isEmpty() ? QChar() : digits.back();
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                   && (digits.isEmpty() || last == QLatin1Char('e'))) {
            digits += c;
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            point = true;
            digits += c;
        } else if ((c.toLower() == QLatin1Char('e') || c.toLower() == QLatin1Char('d')) && !exponent
                   && last.isDigit()) {
            exponent = true;
            digits += QLatin1Char('e');
        } else {
            break;
        }
    }
    // A dangling exponent or sign reads as the number before it.
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != QLatin1Char('.'))
        digits.chop(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}
}  // namespace TextoVb
