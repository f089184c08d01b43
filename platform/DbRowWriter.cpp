#include "DbRowWriter.h"
#include "AppError.h"
#include "Connection.h"
#include "DbError.h"
#include "SentenciaSqlite.h"
#include "SqlTrace.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");

// Prepares a statement as sent, tracing it.
void prepare(QSqlQuery& q, const QString& statement)
{
    SqlTrace::record(statement);
    q.prepare(statement);
}

// Runs a statement with its values bound in order and hands it to use() before it is
// finished. On SQLite its compiled form is kept by the connection: an import writes many
// rows with the same statement.
template <class Use>
void run(Connection& conn, const QString& statement, const QList<QVariant>& binds, Use&& use)
{
    SqlTrace::record(statement);
    const auto withValues = [&](auto& q) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        if (!q.exec())
            throw conn.fail(q.lastError(), kSource);
        use(q);
        q.finish();
    };
    if (!conn.sqliteDirecto()) {
        QSqlQuery q(conn.database());
        q.prepare(statement);
        withValues(q);
        return;
    }
    if (Connection::Preparada* kept = conn.preparada(statement)) {
        withValues(kept->sentencia);
        return;
    }
    SentenciaSqlite own(conn.database());
    if (!own.prepare(statement))
        throw conn.fail(own.lastError(), kSource);
    withValues(own);
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}
}  // namespace

DbRowWriter::DbRowWriter(Connection& connection, QString table, const QList<DbColumn>& columns, Key key,
                         QList<int> keyColumns)
    : m_conn(connection), m_table(std::move(table)), m_columns(columns), m_key(key), m_keyColumns(std::move(keyColumns))
{
}

QString DbRowWriter::quoteName(const QString& name) const
{
    if (m_conn.engine() == Engine::SqlServer) {
        QString n = name;
        n.replace(QLatin1Char(']'), QLatin1String("]]"));
        return QLatin1Char('[') + n + QLatin1Char(']');
    }
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString DbRowWriter::criteria(const QList<QVariant>& original, QList<QVariant>* binds) const
{
    QStringList parts;
    if (m_key == Key::Rowid) {
        parts << QStringLiteral("rowid = ?");
        binds->append(original.at(m_keyColumns.first()));
        return parts.join(QString());
    }
    QList<int> cols = m_keyColumns;
    if (m_key == Key::OriginalValues) {
        cols.clear();
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).adoType != 205)  // binary values cannot be compared
                cols << i;
    }
    for (int i : cols) {
        const QVariant& v = original.at(i);
        if (!v.isValid()) {
            parts << quoteName(m_columns.at(i).name) + QLatin1String(" IS NULL");
        } else {
            parts << quoteName(m_columns.at(i).name) + QLatin1String(" = ?");
            binds->append(m_columns.at(i).bind(v, m_conn.engine()));
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void DbRowWriter::update(const QList<QVariant>& original, const QList<QVariant>& edited, const QList<bool>& assigned)
{
    QStringList sets;
    QList<QVariant> binds;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!assigned.at(i) || (m_key == Key::Rowid && i == m_keyColumns.first()))
            continue;
        sets << quoteName(m_columns.at(i).name) + QLatin1String(" = ?");
        binds << m_columns.at(i).bind(edited.at(i), m_conn.engine());
    }
    if (sets.isEmpty())
        return;
    QList<QVariant> whereBinds;
    const QString where = criteria(original, &whereBinds);

    const ErrorItem notLocated{DbErrNum::RowNotLocated,
                               QStringLiteral("No se encuentra la fila para actualizarla. Algunos valores pueden haber "
                                              "cambiado desde la última lectura."),
                               kSource, QStringLiteral("HY000"), 0};
    const ErrorItem tooMany{ErrNum::E_FAIL,
                            QStringLiteral("La información de las columnas clave es insuficiente o incorrecta. La "
                                           "actualización afectó a demasiadas filas."),
                            kSource, QStringLiteral("HY000"), 0};

    if (m_key == Key::OriginalValues) {
        // Without a key the engine's count cannot be trusted (a view's triggers report
        // none), so the rows are counted before anything is written.
        long long n = 0;
        run(m_conn,
            m_conn.adaptSql(QLatin1String("SELECT COUNT(*) FROM ") + m_table + QLatin1String(" WHERE ") + where),
            whereBinds, [&](auto& count) {
                if (!count.next())
                    throw m_conn.fail(count.lastError(), kSource);
                n = count.value(0).toLongLong();
            });
        if (n == 0)
            throw m_conn.fail(notLocated);
        if (n > 1)
            throw m_conn.fail(tooMany);
    }

    int n = 0;
    run(m_conn,
        m_conn.adaptSql(QLatin1String("UPDATE ") + m_table + QLatin1String(" SET ") + sets.join(QStringLiteral(", "))
                        + QLatin1String(" WHERE ") + where),
        binds + whereBinds, [&](auto& q) { n = q.numRowsAffected(); });
    if (m_key != Key::OriginalValues) {
        if (n == 0)
            throw m_conn.fail(notLocated);
        if (n > 1)
            throw m_conn.fail(tooMany);
    }
}

QList<QVariant> DbRowWriter::insert(const QList<QVariant>& edited, const QList<bool>& assigned)
{
    QStringList names;
    QList<QVariant> binds;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!assigned.at(i) || (m_key == Key::Rowid && i == m_keyColumns.first()))
            continue;
        names << quoteName(m_columns.at(i).name);
        binds << m_columns.at(i).bind(edited.at(i), m_conn.engine());
    }
    const QString sql = names.isEmpty()
        ? QLatin1String("INSERT INTO ") + m_table + QLatin1String(" DEFAULT VALUES")
        : QLatin1String("INSERT INTO ") + m_table + QLatin1String(" (") + names.join(QStringLiteral(", "))
              + QLatin1String(") VALUES (") + placeholders(names.size()) + QLatin1Char(')');
    const QSqlDatabase db = m_conn.database();
    QSqlQuery q(db);
    prepare(q, m_conn.adaptSql(sql));
    for (const QVariant& b : std::as_const(binds))
        q.addBindValue(b);
    if (!q.exec())
        throw m_conn.fail(q.lastError(), kSource);
    q.finish();

    if (m_key == Key::Rowid) {
        QSqlQuery id(db);
        const QString lastRowid = QStringLiteral("SELECT last_insert_rowid()");
        SqlTrace::record(lastRowid);
        if (!id.exec(lastRowid) || !id.next())
            return edited;
        return readBack(QStringLiteral("rowid = ?"), {id.value(0)}, edited);
    }
    if (m_key == Key::PrimaryKey) {
        QStringList parts;
        QList<QVariant> keyBinds;
        for (int i : m_keyColumns) {
            if (!assigned.at(i) || !edited.at(i).isValid())
                return edited;  // a key the engine made up: the new row cannot be found again
            parts << quoteName(m_columns.at(i).name) + QLatin1String(" = ?");
            keyBinds << m_columns.at(i).bind(edited.at(i), m_conn.engine());
        }
        return readBack(parts.join(QStringLiteral(" AND ")), keyBinds, edited);
    }
    return edited;
}

QList<QVariant> DbRowWriter::readBack(const QString& where, const QList<QVariant>& binds,
                                      const QList<QVariant>& edited) const
{
    const bool rowid = m_key == Key::Rowid;
    QSqlQuery q(m_conn.database());
    q.setForwardOnly(true);
    const QString select = rowid ? QStringLiteral("SELECT rowid AS %1, * FROM ").arg(QLatin1String(kRowidColumn))
                                 : QStringLiteral("SELECT * FROM ");
    prepare(q, m_conn.adaptSql(select + m_table + QLatin1String(" WHERE ") + where));
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return edited;
    const QSqlRecord rec = q.record();
    QList<QVariant> row = edited;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int at = rowid && i == m_keyColumns.first() ? 0 : rec.indexOf(m_columns.at(i).name);
        if (at < 0)
            continue;
        const QVariant v = q.value(at);
        row[i] = v.isNull() ? QVariant() : v;
    }
    return row;
}
