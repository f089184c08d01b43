#pragma once
// Values placed between apostrophes in a statement go through quote(), so that
// an apostrophe inside a value can never end the literal and change the statement.
#include <QString>

namespace SqlText {
// The value with every apostrophe doubled (the caller writes the surrounding ones).
inline QString quote(const QString& value)
{
    QString s = value;
    return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}
}  // namespace SqlText
