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

private:
    QHash<QString, QString> m_pieces;  // folded name -> value
};
