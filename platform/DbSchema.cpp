#include "DbSchema.h"
#include "DbSqlLexer.h"
#include "SqlTrace.h"
#include <QSqlField>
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
    // COLLATE NOCASE matches the name in any case, and only tables and views count, not an index
    // or trigger of the same name.
    const QString objectSql =
        QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table', 'view')");
    SqlTrace::record(objectSql);
    q.prepare(objectSql);
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return info;
    info.exists = true;
    info.isView = q.value(0).toString().compare(QLatin1String("view"), Qt::CaseInsensitive) == 0;
    // A table created WITHOUT ROWID says so in its stored CREATE text, found here by a plain
    // substring search; a view never has a rowid.
    info.hasRowid = !info.isView && !q.value(1).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    // Ends the first query before the next ones run on the same connection.
    q.finish();
    if (info.isView) {
        QSqlQuery trig(db);
        const QString triggerSql = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                                  "AND tbl_name = ? COLLATE NOCASE AND sql LIKE '%INSTEAD OF UPDATE%'");
        SqlTrace::record(triggerSql);
        trig.prepare(triggerSql);
        trig.addBindValue(name);
        // A view counts as updatable when at least one trigger on it has INSTEAD OF UPDATE in its
        // text; the LIKE is a plain text match on the trigger's SQL.
        info.updatableView = trig.exec() && trig.next() && trig.value(0).toInt() > 0;
    }

    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    QSqlQuery cols(db);
    cols.setForwardOnly(true);
    const QString columnsSql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted);
    SqlTrace::record(columnsSql);
    if (!cols.exec(columnsSql))
        return info;
    // Column 5 of table_info is the column's 1-based position in the primary key, 0 when not in
    // it; the ordered map restores key order, e.g. pk 2 on column b and pk 1 on column a give the
    // key (a, b).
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

// A type name for the value type a driver reports, so that the dialect can tell a
// date column from a text column on engines that give no declared type.
QString typeName(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QDate: return QStringLiteral("DATE");
    case QMetaType::QDateTime: return QStringLiteral("TIMESTAMP");
    case QMetaType::QTime: return QStringLiteral("TIME");
    case QMetaType::QString: return QStringLiteral("TEXT");
    default: return QString();
    }
}

DbTableInfo readGeneric(const QSqlDatabase& db, const QString& name)
{
    DbTableInfo info;
    // An empty record means the driver found no such table or view, so info is returned with
    // exists still false.
    const QSqlRecord rec = db.record(name);
    if (rec.isEmpty())
        return info;
    info.exists = true;
    for (int i = 0; i < rec.count(); ++i)
        info.columns << DbTableColumn{rec.fieldName(i), typeName(rec.field(i).metaType())};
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
    // Fast path: the exact text was seen before, so no lexing and no case folding are needed.
    const auto known = m_byText.constFind(name);
    if (known != m_byText.constEnd())
        return *known.value();
    const QString bare = bareName(name);
    // Case folding makes T, t and [T] share one entry in m_tables.
    const QString key = bare.toCaseFolded();
    auto it = m_tables.constFind(key);
    if (it == m_tables.constEnd()) {
        auto info = std::make_shared<const DbTableInfo>(engine == Engine::SQLite ? readSqlite(db, bare) : readGeneric(db, bare));
        if (!info->exists) {
            // Not kept: the table may be created later, also by another connection.
            static const DbTableInfo missing;
            // A static empty info gives the caller a reference that outlives the call without
            // storing the missing name.
            return missing;
        }
        it = m_tables.insert(key, info);
    }
    // Remembers this exact text too, so the next call with it skips the lexer; both hashes hold
    // the same shared_ptr.
    m_byText.insert(name, it.value());
    return *it.value();
}
