#pragma once
// Writes a row of an updatable result set back to the table or view it was read from.
// The row is found by SQLite's rowid when the result carries it, else by the primary key,
// else (a view) by the original values of all its columns, as ADO's update criteria do.
// An update that would touch no row, or more than one, fails and changes nothing.
#include "DbColumn.h"
#include <QList>
#include <QString>
#include <QVariant>

class Connection;

// The name under which SQLite's rowid travels, hidden, in an updatable result set.
inline constexpr const char* kRowidColumn = "ruvanto_rowid_";

class DbRowWriter {
public:
    enum class Key { Rowid, PrimaryKey, OriginalValues };

    DbRowWriter(Connection& connection, QString table, const QList<DbColumn>& columns, Key key, QList<int> keyColumns);

    // `original` and `edited` hold one value per result column (stored form for
    // `original`, caller form for `edited`); only the `assigned` columns are written.
    void update(const QList<QVariant>& original, const QList<QVariant>& edited, const QList<bool>& assigned);
    // Inserts the assigned columns; returns the row as the table now holds it, matched to
    // the result columns by name (columns the table does not have keep `edited`), or
    // `edited` itself when the new row cannot be read back.
    QList<QVariant> insert(const QList<QVariant>& edited, const QList<bool>& assigned);

private:
    QString quoteName(const QString& name) const;
    QString criteria(const QList<QVariant>& original, QList<QVariant>* binds) const;
    QList<QVariant> readBack(const QString& where, const QList<QVariant>& binds, const QList<QVariant>& edited) const;

    QVariant bind(int column, const QVariant& value) const;  // as the engine's driver takes it
    // The row a write by primary key touches (Connection::filaClave); empty for other keys.
    QString fila(const QList<QVariant>& original) const;
    Connection& m_conn;
    QString m_table;  // as written in the statement
    QList<DbColumn> m_columns;
    Key m_key;
    QList<int> m_keyColumns;  // result columns that make up the key (Rowid: the rowid column)
};
