/*
 * Splits SQL text into tokens one at a time, each a view into the original text with its start and
 * end offsets, so callers can cut or insert into the source by position. Every call to next()
 * consumes at least one character until End, so a loop over next() ends. An unclosed literal,
 * quoted name or block comment runs to the end of the text instead of failing.
 */
#include "DbSqlLexer.h"
#include <QString>

namespace {
// @ and # start words so SQL Server variables and temporary table names stay one token.
bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#'); }
bool isWordPart(QChar c) { return isWordStart(c) || c.isDigit() || c == QLatin1Char('$'); }

// Index after a token opened at i by `open` and closed by `close`, where a doubled
// `close` stands for itself; the end of the text when it is never closed.
qsizetype skipDelimited(QStringView s, qsizetype i, QChar close)
{
    // Steps past the opener; a doubled closer is skipped as a pair, e.g. 'it''s' ends after its
    // last quote, not at the doubled one.
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}
}  // namespace

DbSqlToken DbSqlLexer::next()
{
    DbSqlToken t;
    const QStringView s = m_sql;
    qsizetype i = m_pos;
    t.start = i;
    if (i >= s.size()) {
        t.kind = DbSqlToken::End;
        t.end = i;
        return t;
    }
    const QChar c = s[i];
    const QChar n = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c.isSpace()) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        t.kind = DbSqlToken::Space;
    } else if (c == QLatin1Char('-') && n == QLatin1Char('-')) {
        while (i < s.size() && s[i] != QLatin1Char('\n'))
            ++i;
        t.kind = DbSqlToken::Comment;
    } else if (c == QLatin1Char('/') && n == QLatin1Char('*')) {
        const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
        i = close < 0 ? s.size() : close + 2;
        t.kind = DbSqlToken::Comment;
    } else if (c == QLatin1Char('\'')) {
        i = skipDelimited(s, i, QLatin1Char('\''));
        t.kind = DbSqlToken::Text;
    } else if (c == QLatin1Char('"')) {
        i = skipDelimited(s, i, QLatin1Char('"'));
        t.kind = DbSqlToken::QuotedName;
    } else if (c == QLatin1Char('[')) {
        i = skipDelimited(s, i, QLatin1Char(']'));
        t.kind = DbSqlToken::BracketName;
    } else if (isWordStart(c)) {
        while (i < s.size() && isWordPart(s[i]))
            ++i;
        t.kind = DbSqlToken::Word;
    } else if (c.isDigit() || (c == QLatin1Char('.') && n.isDigit())) {
        // A number also takes letters and dots, so 1e5 or 0x1F stay one token.
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
            ++i;
        t.kind = DbSqlToken::Number;
    } else {
        ++i;
        t.kind = DbSqlToken::Punct;
    }
    t.end = i;
    t.text = s.mid(t.start, i - t.start);
    m_pos = i;
    return t;
}

DbSqlToken DbSqlLexer::peekSignificant() const
{
    // Works on a copy so the caller's position is untouched.
    DbSqlLexer copy(m_sql);
    copy.m_pos = m_pos;
    for (;;) {
        const DbSqlToken t = copy.next();
        if (t.kind != DbSqlToken::Space && t.kind != DbSqlToken::Comment)
            return t;
    }
}

QString dbUnquote(QStringView token)
{
    if (token.size() < 2)
        return token.toString();
    const QChar open = token.front();
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    QStringView inner = token.mid(1);
    // An unclosed token, as the lexer yields at the end of the text, keeps all its inner
    // characters.
    if (inner.endsWith(close))
        inner.chop(1);
    QString out = inner.toString();
    out.replace(QString(2, close), QString(close));
    return out;
}
