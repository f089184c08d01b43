/*
 * Rewrites a statement written for SQL Server into the connected engine's dialect in one pass over
 * the lexer's tokens, once a quick character scan has found something that may change. A stack of
 * Level entries follows bracket depth: a TOP count is removed and kept on its level, then written
 * as LIMIT after the last significant token when that level's ')' or a ';' or the end of the text
 * comes. Day-first date literals become ISO unless the column they go to is declared with a type
 * that holds no dates, which needs the table lookup and the statement's literal targets, found
 * once when first needed.
 */
#include "SqlDialect.h"
#include "DbColumn.h"
#include "DbDates.h"
#include "DbLiteralTarget.h"
#include "DbSchema.h"
#include "DbSqlLexer.h"
#include <optional>
#include <vector>

namespace {

struct Level {
    QString limit;       // pending LIMIT of a SELECT TOP opened at this depth
    int extraClose = 0;  // brackets to add when this level closes (LEN -> LENGTH(RTRIM(...)))
};

bool isPlainName(QStringView s)
{
    // Letters, digits and underscores, not starting with a digit: Cliente_1 passes, 1a and 'Order
    // Id' do not.
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_')))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

QString quoteName(const QString& name)
{
    QString q = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A literal that is exactly a day-first date, as the ISO literal; empty otherwise.
QString isoLiteral(QStringView token)
{
    // The token includes its apostrophes; the length window rejects most literals before any
    // parsing.
    if (token.size() < 10 || token.size() > 23)
        return QString();
    const QStringView inner = token.mid(1, token.size() - 2);
    // A slash at index 0, or none at all, rules the literal out.
    if (inner.indexOf(QLatin1Char('/')) < 1)
        return QString();
    const QVariant v = DbDates::parseDayFirst(inner);
    // The type parseDayFirst returns picks date or date-time text; anything else leaves the
    // literal as written.
    if (v.typeId() == QMetaType::QDate)
        return QLatin1Char('\'') + DbDates::isoText(v.toDate()) + QLatin1Char('\'');
    if (v.typeId() == QMetaType::QDateTime)
        return QLatin1Char('\'') + DbDates::isoText(v.toDateTime()) + QLatin1Char('\'');
    return QString();
}

// After "TOP": the row count as "n" or "(n)" followed by blanks; the position after
// them in `end`. Empty when the clause is another form (PERCENT, WITH TIES, an expression).
QString readTopCount(QStringView sql, qsizetype pos, qsizetype* end)
{
    DbSqlLexer lx(sql);
    lx.setPosition(pos);
    DbSqlToken t = lx.next();
    // One blank after TOP is skipped: 'TOP 10 x' and 'TOP (10) x' both give 10, with end at x.
    if (t.kind == DbSqlToken::Space)
        t = lx.next();
    QString count;
    if (t.kind == DbSqlToken::Number) {
        count = t.text.toString();
    } else if (t.kind == DbSqlToken::Punct && t.text == QLatin1String("(")) {
        // Inside brackets nothing else may stand, so 'TOP ( 10 )' is left as written.
        const DbSqlToken n = lx.next();
        const DbSqlToken close = lx.next();
        if (n.kind != DbSqlToken::Number || close.text != QLatin1String(")"))
            return QString();
        count = n.text.toString();
    } else {
        return QString();
    }
    // Only digits: a count such as 1.5 is not rewritten.
    for (QChar c : count)
        if (!c.isDigit())
            return QString();
    const DbSqlToken after = lx.peekSignificant();
    if (after.is(QLatin1StringView("PERCENT")) || after.is(QLatin1StringView("WITH")))
        return QString();
    // The blanks after the count are consumed too, so no doubled space is left where TOP n stood.
    qsizetype p = lx.position();
    while (p < sql.size() && sql[p].isSpace())
        ++p;
    *end = p;
    return count;
}

// Whether the column a literal goes to is declared with a type that holds no dates.
bool goesToTextColumn(const DbLiteralTargets& targets, qsizetype literalStart, const SqlDialect::TableLookup& tables)
{
    const auto it = targets.byLiteral.constFind(literalStart);
    // A literal with no known target column is rewritten.
    if (it == targets.byLiteral.constEnd())
        return false;
    const DbLiteralTarget& target = it.value();
    for (const QString& name : targets.tables) {
        const DbTableInfo* info = tables(name);
        if (!info)
            continue;
        QString decl;
        // A position of 0 or more picks the column by index, otherwise by name; the first known
        // table with such a column decides.
        if (target.position >= 0) {
            if (target.position < info->columns.size())
                decl = info->columns.at(target.position).declType;
        } else if (info->hasColumn(target.column)) {
            decl = info->declTypeOf(target.column);
        } else {
            continue;
        }
        // An empty declared type counts as unknown, so the literal is rewritten.
        return !decl.trimmed().isEmpty() && !DbColumn::holdsDates(decl);
    }
    return false;
}

// Whether the statement holds anything the rewriting may change: most statements hold
// none, and this look costs far less than reading them token by token.
bool mayNeedRewriting(const QString& sql)
{
    static const char* const words[] = {"TOP", "ISNULL", "LEN", "TRAN", "N'"};
    // Upper-cases ASCII letters; any non-ASCII character maps to 0 and matches nothing.
    const auto upper = [](QChar c) { return c.unicode() >= 'a' && c.unicode() <= 'z' ? char(c.unicode() - 32) : char(c.unicode() < 128 ? c.unicode() : 0); };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = upper(sql[i]);
        // '[' may open a bracketed name and '/' a day-first date, so either sends the statement
        // through the full pass.
        if (c == '[' || c == '/')
            return true;
        if (c != 'T' && c != 'I' && c != 'L' && c != 'N')
            continue;
        for (const char* w : words) {
            if (w[0] != c)
                continue;
            qsizetype k = 1;
            // A prefix match: 'TOPIC' or 'LENGTH' also passes, which costs a full pass that
            // changes nothing.
            while (w[k] && i + k < n && upper(sql[i + k]) == w[k])
                ++k;
            if (!w[k])
                return true;
        }
    }
    return false;
}

bool followedByBracket(const DbSqlLexer& lx)
{
    const DbSqlToken t = lx.peekSignificant();
    return t.kind == DbSqlToken::Punct && t.text == QLatin1String("(");
}

}  // namespace

QString SqlDialect::adapt(const QString& sql) const
{
    // Engines without rewriting, and statements the scan clears, come back as the same string.
    if (!rewrites() || !mayNeedRewriting(sql))
        return sql;
    const bool pg = m_engine == Engine::PostgreSQL;
    QString out;
    out.reserve(sql.size() + 16);
    // levels[0] is the outer level; a ')' never pops it, so an unmatched closing bracket is copied
    // as it stands.
    std::vector<Level> levels(1);
    qsizetype lastSignificant = 0;  // output position after the last token that is not blank or comment
    DbSqlToken previous;            // last significant token of the input
    DbSqlToken beforePrevious;
    int pendingExtraClose = 0;

    auto flushLimit = [&](Level& level) {
        if (level.limit.isEmpty())
            return;
        // Inserted right after the last significant token, before trailing blanks or comments:
        // 'SELECT TOP 5 a FROM t -- x' becomes 'SELECT a FROM t LIMIT 5 -- x'.
        out.insert(lastSignificant, QLatin1String(" LIMIT ") + level.limit);
        level.limit.clear();
    };

    std::optional<DbLiteralTargets> targets;  // found only for a statement that holds a day-first date

    DbSqlLexer lx(sql);
    for (;;) {
        const DbSqlToken t = lx.next();
        if (t.kind == DbSqlToken::End)
            break;
        switch (t.kind) {
        case DbSqlToken::Text: {
            QString iso = isoLiteral(t.text);
            if (!iso.isEmpty() && m_tables) {
                // The targets are found once per statement, only when a date literal and a table
                // lookup are both present.
                if (!targets)
                    targets = DbLiteralTargets::find(sql);
                if (goesToTextColumn(*targets, t.start, m_tables))
                    iso.clear();
            }
            out += iso.isEmpty() ? t.text : QStringView(iso);
            break;
        }
        case DbSqlToken::BracketName: {
            const QString name = dbUnquote(t.text);
            // On PostgreSQL a plain name is also lower-cased: [Cliente] gives "cliente", while
            // [Order Id] keeps its case.
            out += pg && isPlainName(name) ? quoteName(name.toLower()) : quoteName(name);
            break;
        }
        case DbSqlToken::Word: {
            if (t.text.size() == 1 && (t.text[0] == QLatin1Char('N') || t.text[0] == QLatin1Char('n'))
                && lx.position() < sql.size() && sql[lx.position()] == QLatin1Char('\'')) {
                // continue also skips the update of previous, so the N does not count as the token
                // before the literal.
                continue;  // N'text': the literal alone
            }
            // TOP counts only right after SELECT, SELECT DISTINCT or SELECT ALL; elsewhere the
            // word is copied.
            if (t.is(QLatin1StringView("TOP"))
                && (previous.is(QLatin1StringView("SELECT"))
                    || ((previous.is(QLatin1StringView("DISTINCT")) || previous.is(QLatin1StringView("ALL")))
                        && beforePrevious.is(QLatin1StringView("SELECT"))))) {
                qsizetype end = 0;
                const QString count = readTopCount(sql, t.end, &end);
                if (!count.isEmpty()) {
                    levels.back().limit = count;
                    lx.setPosition(end);
                    continue;  // previous stays the SELECT
                }
                // A count form that readTopCount rejects keeps TOP as written.
                out += t.text;
            } else if (t.is(QLatin1StringView("ISNULL")) && followedByBracket(lx)) {
                out += pg ? QLatin1String("COALESCE") : QLatin1String("IFNULL");
            } else if (t.is(QLatin1StringView("LEN")) && followedByBracket(lx)) {
                out += QLatin1String("LENGTH(RTRIM");
                // The extra bracket is added when LEN's own '(' level closes: LEN(x) gives
                // LENGTH(RTRIM(x)), the copied '(' opening RTRIM's.
                pendingExtraClose = 1;
            } else if (t.is(QLatin1StringView("TRAN"))
                       && (previous.is(QLatin1StringView("BEGIN")) || previous.is(QLatin1StringView("COMMIT"))
                           || previous.is(QLatin1StringView("ROLLBACK")))) {
                out += QLatin1String("TRANSACTION");
            } else {
                out += t.text;
            }
            break;
        }
        case DbSqlToken::Punct: {
            const QChar c = t.text[0];
            if (c == QLatin1Char('(')) {
                out += c;
                Level level;
                level.extraClose = pendingExtraClose;
                pendingExtraClose = 0;
                levels.push_back(level);
            } else if (c == QLatin1Char(')') && levels.size() > 1) {
                // A sub-query's LIMIT goes before its closing bracket: (SELECT TOP 1 a FROM t)
                // becomes (SELECT a FROM t LIMIT 1).
                flushLimit(levels.back());
                out += QString(1 + levels.back().extraClose, QLatin1Char(')'));
                levels.pop_back();
            } else if (c == QLatin1Char(';')) {
                // Only the current level's LIMIT is written before the semicolon, so each
                // statement of a batch gets its own.
                flushLimit(levels.back());
                out += c;
            } else {
                out += c;
            }
            break;
        }
        default:
            out += t.text;
            break;
        }
        if (t.significant()) {
            lastSignificant = out.size();
            beforePrevious = previous;
            previous = t;
        }
    }
    // Levels left open by unmatched '(' are also flushed at the end of the text.
    while (!levels.empty()) {
        flushLimit(levels.back());
        levels.pop_back();
    }
    return out;
}
