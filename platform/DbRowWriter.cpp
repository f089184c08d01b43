#include "DbRowWriter.h"
#include "AppError.h"
#include "Connection.h"
#include "DbDates.h"
#include "DbError.h"
#include "SentenciaSqlite.h"
#include "SqlText.h"
#include "SqlTrace.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");

// Qt's PostgreSQL driver prepares a bound statement on the server, runs it and drops it
// again, a wait for each; with its values written in as quoted literals (the engine reads
// a quoted number or date as its column's type) the statement is one wait, as on psqlODBC.
QString conLiterales(const QString& statement, const QList<QVariant>& binds)
{
    QString texto;
    texto.reserve(statement.size() + 16 * binds.size());
    qsizetype siguiente = 0;
    QChar cierre;  // the quote that ends the literal or name being read
    for (const QChar c : statement) {
        if (!cierre.isNull()) {
            if (c == cierre)
                cierre = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cierre = c;
        } else if (c == QLatin1Char('?') && siguiente < binds.size()) {
            const QVariant& v = binds.at(siguiente++);
            texto += v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + SqlText::quote(v.toString()) + QLatin1Char('\'');
            continue;
        }
        texto += c;
    }
    return texto;
}

// Runs a statement with its values bound in order (written in, through Qt's PostgreSQL
// driver), tracing it as written.
bool ejecutar(QSqlQuery& q, const Connection& conn, const QString& statement, const QList<QVariant>& binds)
{
    SqlTrace::record(statement);
    if (conn.database().driverName() == QLatin1String("QPSQL"))
        return q.exec(conLiterales(statement, binds));
    q.prepare(statement);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    return q.exec();
}

// Runs a statement with its values bound in order and hands it to use() before it is
// finished. On SQLite its compiled form is kept by the connection: an import writes many
// rows with the same statement. filas: the rows a write by key must touch; inside a batch
// of libpq's pipeline such a write waits in its queue, assumed to touch them.
template <class Use>
void run(Connection& conn, const QString& statement, const QList<QVariant>& binds, Use&& use, int filas = -1,
         const QString& fila = QString(), const LotePg::Valores& valores = {})
{
    if (conn.protegida()) {
        SqlTrace::record(statement);
        const QString enviada = conLiterales(statement, binds);
        if (filas >= 0 && conn.diferir(enviada, filas, fila, valores)) {
            RespuestaPg supuesta = RespuestaPg::supuesta(filas);
            use(supuesta);
            return;
        }
        RespuestaPg r = conn.ejecutarProtegida(enviada);
        if (!r.ok())
            throw conn.fail(r.lastError(), kSource);
        use(r);
        return;
    }
    if (!conn.sqliteDirecto()) {
        QSqlQuery q(conn.database());
        if (!ejecutar(q, conn, statement, binds))
            throw conn.fail(q.lastError(), kSource);
        use(q);
        q.finish();
        return;
    }
    SqlTrace::record(statement);
    const auto withValues = [&](auto& q) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        if (!q.exec())
            throw conn.fail(q.lastError(), kSource);
        use(q);
        q.finish();
    };
    if (Connection::Preparada* kept = conn.preparada(statement)) {
        withValues(kept->sentencia);
        return;
    }
    SentenciaSqlite own(conn.database());
    if (!own.prepare(statement))
        throw conn.fail(own.lastError(), kSource);
    withValues(own);
}

// Qt's PostgreSQL driver sends a date and time as UTC with its offset, which a column
// without a time zone would keep as the UTC clock time: it gets the local time as text.
QVariant paraLibpq(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? QVariant(DbDates::isoText(v.toDateTime())) : v;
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
            binds->append(bind(i, v));
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void DbRowWriter::update(const QList<QVariant>& original, const QList<QVariant>& edited, const QList<bool>& assigned)
{
    QStringList sets;
    QList<QVariant> binds;
    LotePg::Valores valores;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!assigned.at(i) || (m_key == Key::Rowid && i == m_keyColumns.first()))
            continue;
        sets << quoteName(m_columns.at(i).name) + QLatin1String(" = ?");
        binds << bind(i, edited.at(i));
        valores.append({m_columns.at(i).name, edited.at(i)});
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
        binds + whereBinds, [&](auto& q) { n = q.numRowsAffected(); }, m_key == Key::PrimaryKey ? 1 : -1, fila(original), valores);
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
        binds << bind(i, edited.at(i));
    }
    const QString sql = names.isEmpty()
        ? QLatin1String("INSERT INTO ") + m_table + QLatin1String(" DEFAULT VALUES")
        : QLatin1String("INSERT INTO ") + m_table + QLatin1String(" (") + names.join(QStringLiteral(", "))
              + QLatin1String(") VALUES (") + placeholders(names.size()) + QLatin1Char(')');
    const QSqlDatabase db = m_conn.database();
    QSqlQuery q(db);
    if (!ejecutar(q, m_conn, m_conn.adaptSql(sql), binds))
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
            keyBinds << bind(i, edited.at(i));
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
    if (!ejecutar(q, m_conn, m_conn.adaptSql(select + m_table + QLatin1String(" WHERE ") + where), binds) || !q.next())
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

QString DbRowWriter::fila(const QList<QVariant>& original) const
{
    if (m_key != Key::PrimaryKey)
        return QString();
    QList<QVariant> clave;
    for (int i : m_keyColumns)
        clave << original.at(i);
    return Connection::filaClave(m_table, clave);
}

QVariant DbRowWriter::bind(int column, const QVariant& value) const
{
    const QVariant v = m_columns.at(column).bind(value, m_conn.engine());
    return m_conn.database().driverName() == QLatin1String("QPSQL") ? paraLibpq(v) : v;
}
