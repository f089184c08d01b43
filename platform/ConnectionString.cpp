/*
 * Splits a connection string at each ";" into name/value pieces, keyed by the name with inner
 * blanks collapsed and case folded, so that value() finds a piece whatever spelling a caller asks
 * for. sinPassword() masks password values with a case-insensitive pattern.
 */
#include "ConnectionString.h"
#include <QRegularExpression>

namespace {
QString foldName(const QString& name) { return name.simplified().toCaseFolded(); }
}  // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = foldName(part.left(eq));
        // Only the first occurrence of a name is kept; an empty name is skipped.
        if (name.isEmpty() || cs.m_pieces.contains(name))
            continue;
        cs.m_pieces.insert(name, part.mid(eq + 1).trimmed());
    }
    return cs;
}

QString ConnectionString::value(const QStringList& names) const
{
    for (const QString& n : names) {
        const auto it = m_pieces.constFind(foldName(n));
        if (it != m_pieces.constEnd())
            return it.value();
    }
    return QString();
}

QString ConnectionString::sinPassword(const QString& text)
{
    // Group 1 keeps the name and "=", so only the value up to the next ";" becomes "****".
    static const QRegularExpression clave(QStringLiteral(R"((\b(?:pwd|password)\s*=)[^;]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    return s.replace(clave, QStringLiteral("\\1****"));
}
