#pragma once
// What the engine says about a table or view: its columns with their declared types,
// its primary key, and whether SQLite keeps a rowid for it. Kept per connection
// and forgotten when a statement changes the schema.
#include "DbEngine.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct DbTableColumn {
    QString name;
    QString declType;  // as declared (SQLite); empty where the engine does not say
};

struct DbTableInfo {
    bool exists = false;
    bool isView = false;
    bool hasRowid = false;   // SQLite table with a rowid
    bool updatableView = false;  // SQLite view with an INSTEAD OF UPDATE trigger
    QList<DbTableColumn> columns;
    QStringList primaryKey;  // column names, in key order
    // The declared type of a column (any case); empty when unknown.
    QString declTypeOf(const QString& column) const;
    bool hasColumn(const QString& column) const;
};

class DbSchema {
public:
    // `name` as written in a statement: brackets, quotes and a schema prefix are allowed.
    const DbTableInfo& table(const QSqlDatabase& db, Engine engine, const QString& name);
    void forget() { m_tables.clear(); }
    // The bare name: "[dbo].[T]" -> "T".
    static QString bareName(const QString& name);

private:
    QHash<QString, DbTableInfo> m_tables;  // folded bare name -> info
};
