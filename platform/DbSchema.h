#pragma once
// What the engine says about a table or view: its columns with their declared types,
// its primary key, and whether SQLite keeps a rowid for it. Kept per connection
// and forgotten when a statement of this connection changes the schema (or on forget()).
// A name is read from the engine once; later look-ups of the same text cost a hash look-up.
#include "DbEngine.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

struct DbTableColumn {
    QString name;
    QString declType;  // as declared (SQLite); elsewhere a type name for the value type the driver
                       // reports (DATE, TIMESTAMP, TEXT...); empty where nothing is known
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
    // The reference stays valid until forget().
    const DbTableInfo& table(const QSqlDatabase& db, Engine engine, const QString& name);
    void forget()
    {
        m_tables.clear();
        m_byText.clear();
    }
    // The bare name: "[dbo].[T]" -> "T".
    static QString bareName(const QString& name);

private:
    QHash<QString, std::shared_ptr<const DbTableInfo>> m_tables;  // folded bare name -> info
    QHash<QString, std::shared_ptr<const DbTableInfo>> m_byText;  // the name as written -> info
};
