/*
 * Inspects statements by walking the lexer's tokens, skipping blanks and comments, and tracking
 * parenthesis depth so that a sub-query is not mistaken for the outer statement. split() cuts a
 * script at semicolons, except inside trigger bodies. singleTable() and withTrailingColumn() both
 * find the first FROM at depth 0, then either read the name after it or insert text before it.
 * Results are cut from the original text by token offsets, so brackets, quotes and spacing are
 * kept.
 */
#include "DbStatement.h"
#include "DbSqlLexer.h"

namespace {
DbSqlToken nextSignificant(DbSqlLexer& lx)
{
    for (;;) {
        const DbSqlToken t = lx.next();
        if (t.kind != DbSqlToken::Space && t.kind != DbSqlToken::Comment)
            return t;
    }
}

// A Punct token is always one character long, so its first character decides.
bool isPunct(const DbSqlToken& t, char c) { return t.kind == DbSqlToken::Punct && t.text[0] == QLatin1Char(c); }

bool endsFromClause(const DbSqlToken& t)
{
    // Words that can follow the FROM item of a single-table SELECT; reaching one means the table
    // name and alias are complete.
    static const char* const words[] = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT",
                                        "INTERSECT", "LIMIT", "FOR", "OPTION"};
    for (const char* w : words)
        if (t.is(QLatin1StringView(w)))
            return true;
    return false;
}

bool isName(const DbSqlToken& t)
{
    return t.kind == DbSqlToken::Word || t.kind == DbSqlToken::BracketName || t.kind == DbSqlToken::QuotedName;
}
}  // namespace

namespace DbStatement {

QStringList split(const QString& script)
{
    QStringList parts;
    DbSqlLexer lx(script);
    qsizetype start = 0;
    bool trigger = false;  // the statement being read creates a trigger
    int blockDepth = 0;    // BEGIN/CASE ... END nesting inside a trigger
    int significantCount = 0;
    DbSqlToken first;
    auto finish = [&](qsizetype end) {
        const QString piece = script.mid(start, end - start).trimmed();
        if (!piece.isEmpty())
            parts << piece;
        trigger = false;
        blockDepth = 0;
        significantCount = 0;
    };
    for (;;) {
        const DbSqlToken t = lx.next();
        if (t.kind == DbSqlToken::End)
            break;
        if (!t.significant())
            continue;
        ++significantCount;
        if (significantCount == 1)
            first = t;
        // TRIGGER is looked for among the first four significant tokens, which reaches as far as
        // CREATE OR ALTER TRIGGER.
        if (first.is(QLatin1StringView("CREATE")) && significantCount <= 4 && t.is(QLatin1StringView("TRIGGER")))
            trigger = true;
        // Inside a trigger, BEGIN and CASE each open a block closed by END, so CREATE TRIGGER t
        // ... BEGIN UPDATE a ...; END; stays one piece, cut only at the ; after END.
        if (trigger && (t.is(QLatin1StringView("BEGIN")) || t.is(QLatin1StringView("CASE"))))
            ++blockDepth;
        else if (trigger && t.is(QLatin1StringView("END")) && blockDepth > 0)
            --blockDepth;
        else if (isPunct(t, ';') && blockDepth == 0) {
            // The piece excludes the semicolon itself, and finish resets the trigger state for the
            // next statement.
            finish(t.start);
            start = t.end;
        }
    }
    // The text after the last semicolon is a statement too, unless it is blank.
    finish(script.size());
    return parts;
}

QString singleTable(const QString& select)
{
    DbSqlLexer lx(select);
    int depth = 0;
    for (;;) {
        const DbSqlToken t = nextSignificant(lx);
        if (t.kind == DbSqlToken::End)
            return QString();
        // A FROM inside parentheses belongs to a sub-query or a function call, so only one at
        // depth 0 counts.
        if (isPunct(t, '('))
            ++depth;
        else if (isPunct(t, ')'))
            --depth;
        else if (depth == 0 && t.is(QLatin1StringView("FROM")))
            break;
    }
    // name [. name ...] [[AS] alias] then the end, a clause keyword or ";"
    DbSqlToken t = nextSignificant(lx);
    // A sub-query in FROM starts with "(", which is not a name, so it gives empty.
    if (!isName(t))
        return QString();
    const qsizetype nameStart = t.start;
    qsizetype nameEnd = t.end;
    t = nextSignificant(lx);
    // Dotted parts extend the name, so [dbo].[T] is returned whole, from [dbo] to [T].
    while (isPunct(t, '.')) {
        const DbSqlToken part = nextSignificant(lx);
        if (!isName(part))
            return QString();
        nameEnd = part.end;
        t = nextSignificant(lx);
    }
    if (t.is(QLatin1StringView("AS")))
        t = nextSignificant(lx);
    // A name that is neither a clause word nor a join word is taken as the alias; a join word
    // stays in t and fails the check below.
    if (isName(t) && !endsFromClause(t) && !t.is(QLatin1StringView("JOIN")) && !t.is(QLatin1StringView("INNER"))
        && !t.is(QLatin1StringView("LEFT")) && !t.is(QLatin1StringView("RIGHT")) && !t.is(QLatin1StringView("CROSS"))
        && !t.is(QLatin1StringView("FULL")) && !t.is(QLatin1StringView("WITH")))
        t = nextSignificant(lx);  // the alias
    // Anything else here, such as a comma, a JOIN or a second name, means more than one table, as
    // in FROM T a JOIN U.
    if (t.kind == DbSqlToken::End || isPunct(t, ';') || endsFromClause(t))
        return select.mid(nameStart, nameEnd - nameStart);
    return QString();
}

QString withTrailingColumn(const QString& select, const QString& column)
{
    DbSqlLexer lx(select);
    const DbSqlToken first = nextSignificant(lx);
    // DISTINCT is refused because an extra column would change which rows count as duplicates.
    if (!first.is(QLatin1StringView("SELECT")) || lx.peekSignificant().is(QLatin1StringView("DISTINCT")))
        return QString();
    int depth = 0;
    for (;;) {
        const DbSqlToken t = nextSignificant(lx);
        if (t.kind == DbSqlToken::End)
            return QString();
        if (isPunct(t, '('))
            ++depth;
        else if (isPunct(t, ')'))
            --depth;
        else if (depth == 0 && t.is(QLatin1StringView("FROM"))) {
            QString out = select;
            // The column goes just before the top-level FROM, after the last select item, e.g.
            // SELECT a, b FROM T becomes SELECT a, b , rowid FROM T.
            out.insert(t.start, QLatin1String(", ") + column + QLatin1Char(' '));
            return out;
        }
    }
}

QString firstWord(const QString& sql)
{
    DbSqlLexer lx(sql);
    const DbSqlToken t = nextSignificant(lx);
    // Empty when the statement starts with anything but a plain word, such as a parenthesis or a
    // bracketed name.
    return t.kind == DbSqlToken::Word ? t.text.toString().toUpper() : QString();
}

}  // namespace DbStatement
