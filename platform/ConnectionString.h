#pragma once
// The pieces of an ADO-style connection string ("Name=value;Name=value;").
// Names are matched without regard to case and to blanks around them, so
// "Database =x" and "database=x" give the same piece; the first occurrence counts.
#include <QHash>
#include <QString>
#include <QStringList>

class ConnectionString {
public:
    static ConnectionString parse(const QString& text);

    // The value of the first of the given names that is present (trimmed); empty when none is.
    QString value(const QStringList& names) const;

    // The text with every password value of a connection string in it ("Pwd=", "PWD=",
    // "Password=", any case, up to the next ";") shown as "****". Only there: a password
    // that happens to be a word of a message leaves the message as it is.
    static QString sinPassword(const QString& text);

private:
    QHash<QString, QString> m_pieces;  // folded name -> value
};
