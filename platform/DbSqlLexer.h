#pragma once
// Cuts a SQL Server statement into tokens, once, from left to right, so that the
// rewriting and the look at a statement's shape never mistake text inside a
// literal, a quoted name or a comment for part of the statement.
#include <QString>
#include <QStringView>

struct DbSqlToken {
    enum Kind { End, Space, Comment, Word, Number, Text, QuotedName, BracketName, Punct };
    Kind kind = End;
    qsizetype start = 0;
    qsizetype end = 0;  // one past the last character
    QStringView text;   // a view into the statement
    bool is(QLatin1StringView word) const  // a Word equal to word, any case
    {
        return kind == Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool significant() const { return kind != Space && kind != Comment && kind != End; }
};

class DbSqlLexer {
public:
    explicit DbSqlLexer(QStringView sql) : m_sql(sql) {}
    DbSqlToken next();
    // The next token that is neither blank nor comment, without consuming anything.
    DbSqlToken peekSignificant() const;
    qsizetype position() const { return m_pos; }
    void setPosition(qsizetype pos) { m_pos = pos; }

private:
    QStringView m_sql;
    qsizetype m_pos = 0;
};

// The content of a Text token ('it''s' -> it's) or of a quoted name ([a]] b] -> a] b).
QString dbUnquote(QStringView token);
