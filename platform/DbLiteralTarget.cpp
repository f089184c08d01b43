/*
 * For each quoted text literal in a SQL statement, finds the column it is compared with, assigned
 * to or inserted into, and lists the tables the statement names. find lexes the statement, keeps
 * only significant tokens, and makes one left-to-right pass. That pass tracks bracket depth and
 * any INSERT's target, column list and VALUES position. Each literal is matched against a few
 * patterns of its neighbouring tokens; the helpers above only read tokens around a given index.
 */
#include "DbLiteralTarget.h"
#include "DbSqlLexer.h"
#include <vector>

namespace {
bool isName(const DbSqlToken& t)
{
    return t.kind == DbSqlToken::Word || t.kind == DbSqlToken::BracketName || t.kind == DbSqlToken::QuotedName;
}

// Only the token's first character is compared, so a longer operator token counts by its first
// sign.
bool isPunct(const DbSqlToken& t, char c) { return t.kind == DbSqlToken::Punct && t.text[0] == QLatin1Char(c); }

bool isComparison(const DbSqlToken& t)
{
    return isPunct(t, '=') || isPunct(t, '<') || isPunct(t, '>') || isPunct(t, '!');
}

// Bracketed and double-quoted names lose their quotes through dbUnquote; a plain word is kept as
// written.
QString bare(const DbSqlToken& t) { return t.kind == DbSqlToken::Word ? t.text.toString() : dbUnquote(t.text); }

bool isKeyword(const DbSqlToken& t)
{
    static const char* const words[] = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "SET", "VALUES",
                                        "BETWEEN", "IN", "IS", "LIKE", "GROUP", "ORDER", "HAVING", "BY",
                                        "UNION", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "CROSS", "AS",
                                        "WHEN", "THEN", "ELSE", "CASE", "END", "NULL"};
    if (t.kind != DbSqlToken::Word)
        return false;
    for (const char* w : words)
        if (t.is(QLatin1StringView(w)))
            return true;
    return false;
}

// A column reference ends at index i (a name, possibly the last part of "alias.name").
bool columnAt(const std::vector<DbSqlToken>& tk, qsizetype i, QString* column)
{
    // Keywords are rejected, so that the NULL of "NULL = 'x'" or a WHERE before an operator is not
    // taken as a column.
    if (i < 0 || !isName(tk[i]) || isKeyword(tk[i]))
        return false;
    *column = bare(tk[i]);
    return true;
}

// The column the comparison operator run ending at `i` (walking left) compares with.
bool columnBeforeOperator(const std::vector<DbSqlToken>& tk, qsizetype i, QString* column)
{
    if (i < 0 || !isComparison(tk[i]))
        return false;
    // Walks left over the whole operator run, so "col >= 'x'" and "col <> 'x'" reach col whether
    // the lexer gives one token or two.
    while (i >= 0 && isComparison(tk[i]))
        --i;
    return columnAt(tk, i, column);
}

// The name (last part of a dotted name) starting at i; the index after it in *next.
QString nameFrom(const std::vector<DbSqlToken>& tk, qsizetype i, qsizetype* next)
{
    QString name;
    // For "dbo.t" the loop reads dbo, skips the dot and returns t, leaving *next after t. An empty
    // result means no name started at i.
    while (i < qsizetype(tk.size()) && isName(tk[i])) {
        name = bare(tk[i]);
        ++i;
        if (i < qsizetype(tk.size()) && isPunct(tk[i], '.'))
            ++i;
        else
            break;
    }
    *next = i;
    return name;
}
}  // namespace

DbLiteralTargets DbLiteralTargets::find(QStringView sql)
{
    std::vector<DbSqlToken> tk;
    DbSqlLexer lx(sql);
    for (DbSqlToken t = lx.next(); t.kind != DbSqlToken::End; t = lx.next())
        if (t.significant())
            tk.push_back(t);
    const qsizetype n = qsizetype(tk.size());

    DbLiteralTargets out;
    QString insertTable;
    QStringList insertColumns;
    // It stays -1 until a VALUES is seen, so the depth tests below never match outside an INSERT's
    // rows.
    int valuesDepth = -1;  // bracket depth of the VALUES row being read
    int valuesIndex = 0;
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const DbSqlToken& t = tk[i];
        // INTO counts only directly after INSERT, so the INTO of "SELECT ... INTO" is not taken as
        // an insert.
        if (t.is(QLatin1StringView("FROM")) || t.is(QLatin1StringView("JOIN")) || t.is(QLatin1StringView("UPDATE"))
            || (t.is(QLatin1StringView("INTO")) && i > 0 && tk[i - 1].is(QLatin1StringView("INSERT")))) {
            qsizetype next = 0;
            const QString name = nameFrom(tk, i + 1, &next);
            // A subquery such as "FROM (SELECT ...)" gives no name; the pass goes on with the
            // bracket, which is then counted as depth.
            if (name.isEmpty())
                continue;
            if (t.is(QLatin1StringView("INTO"))) {
                insertTable = name;
                // The column list is read ahead without moving i. The pass still walks through it
                // afterwards; there its brackets balance the depth and its names are skipped.
                if (next < n && isPunct(tk[next], '(')) {
                    for (qsizetype k = next + 1; k < n && !isPunct(tk[k], ')'); ++k)
                        if (isName(tk[k]))
                            insertColumns << bare(tk[k]);
                }
            } else if (!out.tables.contains(name, Qt::CaseInsensitive)) {
                out.tables << name;
            }
            continue;
        }
        if (t.is(QLatin1StringView("VALUES")) && !insertTable.isEmpty()) {
            // The row's opening bracket will be one level deeper. Each bracket opening at that
            // depth restarts the index at 0, so "VALUES ('a'), ('b')" gives both literals index 0.
            valuesDepth = depth + 1;
            valuesIndex = 0;
            continue;
        }
        if (isPunct(t, '(')) {
            ++depth;
            if (depth == valuesDepth)
                valuesIndex = 0;
            continue;
        }
        if (isPunct(t, ')')) {
            --depth;
            continue;
        }
        // Only commas inside a row advance the index; the comma between two rows sits one level
        // shallower.
        if (isPunct(t, ',') && depth == valuesDepth) {
            ++valuesIndex;
            continue;
        }
        if (t.kind != DbSqlToken::Text)
            continue;

        DbLiteralTarget target;
        QString column;
        // A VALUES literal counts here only when it stands alone between separators. In "('a',
        // 'b')", 'b' has index 1 and goes to the second listed column.
        if (depth == valuesDepth && i > 0 && (isPunct(tk[i - 1], '(') || isPunct(tk[i - 1], ','))
            && (i + 1 >= n || isPunct(tk[i + 1], ',') || isPunct(tk[i + 1], ')'))) {
            // With a column list but more values than columns, the literal gets no target.
            if (insertColumns.isEmpty())
                target.position = valuesIndex;
            else if (valuesIndex < insertColumns.size())
                target.column = insertColumns.at(valuesIndex);
        } else if (columnBeforeOperator(tk, i - 1, &column)) {
            target.column = column;
        } else if (i > 0 && tk[i - 1].is(QLatin1StringView("BETWEEN"))) {
            qsizetype c = i - 2;
            if (c >= 0 && tk[c].is(QLatin1StringView("NOT")))
                --c;
            if (columnAt(tk, c, &column))
                target.column = column;
        } else if (i >= 3 && tk[i - 1].is(QLatin1StringView("AND")) && tk[i - 3].is(QLatin1StringView("BETWEEN"))) {
            const auto first = out.byLiteral.constFind(tk[i - 2].start);
            if (first != out.byLiteral.constEnd())
                target = first.value();
        } else if (i + 2 < n && isComparison(tk[i + 1])) {
            qsizetype k = i + 1;
            while (k < n && isComparison(tk[k]))
                ++k;
            qsizetype next = 0;
            const QString name = k < n && !isKeyword(tk[k]) ? nameFrom(tk, k, &next) : QString();
            if (!name.isEmpty() && !(next < n && isPunct(tk[next], '(')))
                target.column = name;
        }
        if (!target.column.isEmpty() || target.position >= 0)
            out.byLiteral.insert(t.start, target);
    }
    // The INSERT's table goes first, ahead of the tables named after it.
    if (!insertTable.isEmpty())
        out.tables = QStringList{insertTable} + out.tables;
    return out;
}
