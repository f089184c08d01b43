#include "DbSchema.h"
#include "DbSqlLexer.h"
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <map>

namespace {
DbTableInfo readSqlite(const QSqlDatabase& db, const QString& name)
{
    DbTableInfo info;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table', 'view')"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return info;
    info.exists = true;
    info.isView = q.value(0).toString().compare(QLatin1String("view"), Qt::CaseInsensitive) == 0;
    info.hasRowid = !info.isView && !q.value(1).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    q.finish();
    if (info.isView) {
        QSqlQuery trig(db);
        trig.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                    "AND tbl_name = ? COLLATE NOCASE AND sql LIKE '%INSTEAD OF UPDATE%'"));
        trig.addBindValue(name);
        info.updatableView = trig.exec() && trig.next() && trig.value(0).toInt() > 0;
    }

    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    QSqlQuery cols(db);
    cols.setForwardOnly(true);
    if (!cols.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted)))
        return info;
    std::map<int, QString> key;  // position in the key -> column
    while (cols.next()) {
        DbTableColumn c;
        c.name = cols.value(1).toString();
        c.declType = cols.value(2).toString();
        const int pk = cols.value(5).toInt();
        if (pk > 0)
            key[pk] = c.name;
        info.columns << c;
    }
    for (const auto& k : key)
        info.primaryKey << k.second;
    return info;
}

DbTableInfo readGeneric(const QSqlDatabase& db, const QString& name)
{
    DbTableInfo info;
    const QSqlRecord rec = db.record(name);
    if (rec.isEmpty())
        return info;
    info.exists = true;
    for (int i = 0; i < rec.count(); ++i)
        info.columns << DbTableColumn{rec.fieldName(i), QString()};
    const QSqlIndex pk = db.primaryIndex(name);
    for (int i = 0; i < pk.count(); ++i)
        info.primaryKey << pk.fieldName(i);
    // A view reports no key; what has no key is written by its original values.
    info.isView = info.primaryKey.isEmpty();
    return info;
}
}  // namespace

QString DbTableInfo::declTypeOf(const QString& column) const
{
    for (const DbTableColumn& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.declType;
    return QString();
}

bool DbTableInfo::hasColumn(const QString& column) const
{
    for (const DbTableColumn& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString DbSchema::bareName(const QString& name)
{
    // The last part of a dotted name, without its brackets or quotes.
    DbSqlLexer lx(name);
    QString last;
    for (;;) {
        const DbSqlToken t = lx.next();
        if (t.kind == DbSqlToken::End)
            break;
        if (t.kind == DbSqlToken::Word)
            last = t.text.toString();
        else if (t.kind == DbSqlToken::BracketName || t.kind == DbSqlToken::QuotedName)
            last = dbUnquote(t.text);
    }
    return last;
}

const DbTableInfo& DbSchema::table(const QSqlDatabase& db, Engine engine, const QString& name)
{
    const QString bare = bareName(name);
    const QString key = bare.toCaseFolded();
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        DbTableInfo info = engine == Engine::SQLite ? readSqlite(db, bare) : readGeneric(db, bare);
        if (!info.exists) {
            // Not kept: the table may be created later, also by another connection.
            static const DbTableInfo missing;
            return missing;
        }
        it = m_tables.insert(key, info);
    }
    return it.value();
}
