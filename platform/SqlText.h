#pragma once
// Values placed between apostrophes in a statement go through quote(), so that
// an apostrophe inside a value can never end the literal and change the statement.
#include <QString>
#include <QVariantList>

namespace SqlText {
// The value with every apostrophe doubled (the caller writes the surrounding ones).
inline QString quote(const QString& value)
{
    QString s = value;
    return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// The statement with each ? outside a literal replaced, in order, by the next value
// as a quoted text literal: what a statement with bound values reads as on engines
// that take it whole, and in logs and traces.
QString conValores(const QString& plantilla, const QVariantList& valores);
}  // namespace SqlText
