/*
 * Runs one compiled SQLite statement directly on the handle behind a QSqlDatabase. prepare()
 * compiles the text and registers the object in a per-thread table keyed by handle, bindValue()
 * keeps values by position, and exec() resets, binds them all and steps once, so the first row or
 * the completion is already known. next() hands out that row first, then steps on; leerFila()
 * turns each row into QVariants and describir() builds the column record on the first step of each
 * run. soltarTodas() finalizes every registered statement of a connection, after which those
 * statements fail with a 'No query' error.
 */
#include "SentenciaSqlite.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QTime>
#include <sqlite3.h>
#include <unordered_map>

namespace {
// Every live statement by the handle it runs on: a connection that closes finalizes
// them first, or SQLite would keep the file open (and a half-read statement its lock).
std::unordered_multimap<sqlite3*, SentenciaSqlite*>& vivas()
{
    // thread_local, so each thread keeps its own table; a multimap, since one handle carries many
    // statements at once.
    thread_local std::unordered_multimap<sqlite3*, SentenciaSqlite*> todas;
    return todas;
}

// The raw sqlite3* inside the driver's handle, or null when there is no driver or the handle holds
// another type, which leaves the statement unable to prepare.
sqlite3* manejador(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant holds the pointer itself, so its data is read as a pointer to a sqlite3*.
    return *static_cast<sqlite3* const*>(h.constData());
}

QString texto16(const void* datos)
{
    // SQLite returns NUL-terminated UTF-16, read up to that NUL; a null pointer gives a null
    // QString.
    return datos ? QString(static_cast<const QChar*>(datos)) : QString();
}

// The type the driver gives a declared column type (its values are still 64-bit).
QMetaType tipoDeclarado(const QString& declarado)
{
    // Only whole names match after lower-casing: 'INTEGER' gives int, but 'BIGINT' or
    // 'VARCHAR(10)' fall through to QString, while anything starting with 'numeric', such as
    // 'NUMERIC(10,2)', gives double.
    const QString t = declarado.toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QMetaType::fromType<int>();
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QMetaType::fromType<double>();
    if (t == QLatin1String("blob"))
        return QMetaType::fromType<QByteArray>();
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// The type of a column without a declared type, from the storage class of a value.
QMetaType tipoDeValor(int clase)
{
    switch (clase) {
    case SQLITE_INTEGER: return QMetaType::fromType<int>();
    case SQLITE_FLOAT: return QMetaType::fromType<double>();
    case SQLITE_BLOB: return QMetaType::fromType<QByteArray>();
    case SQLITE_TEXT: return QMetaType::fromType<QString>();
    // Any other class, including SQLITE_NULL and the -1 used for a run without rows, gives an
    // invalid type.
    default: return QMetaType();
    }
}

// A value the driver would bind as NULL.
bool esNulo(const QVariant& v)
{
    // Besides a null QVariant, a null string or byte array and an invalid date or time also bind
    // as NULL, so an empty but non-null QString binds as ''.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
    }
}

bool esAscii(const char* texto, int largo)
{
    // Any byte of 0x80 or more begins a multi-byte UTF-8 sequence, so the first one found ends the
    // check.
    for (int i = 0; i < largo; ++i)
        if (static_cast<unsigned char>(texto[i]) >= 0x80)
            return false;
    return true;
}

int enlazarTexto(sqlite3_stmt* stmt, int i, const QString& s)
{
    // A short ASCII text, as keys are, goes in the UTF-8 the database keeps: compared
    // with its rows without a conversion each time.
    constexpr qsizetype kCorto = 64;
    // Characters are copied into the stack buffer while each is below 0x80; n reaches the size
    // only when all of them were ASCII, e.g. 'ABC' gives n = 3 and binds 3 bytes of UTF-8.
    if (s.size() <= kCorto) {
        char ascii[kCorto];
        qsizetype n = 0;
        for (const QChar c : s) {
            if (c.unicode() >= 0x80)
                break;
            ascii[n++] = char(c.unicode());
        }
        if (n == s.size())
            return sqlite3_bind_text(stmt, i, ascii, int(n), SQLITE_TRANSIENT);
    }
    // Longer or non-ASCII text binds as UTF-16 with its length in bytes; SQLITE_TRANSIENT makes
    // SQLite copy it, as both the buffer and the QString die on return.
    return sqlite3_bind_text16(stmt, i, s.constData(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

int enlazar(sqlite3_stmt* stmt, int i, const QVariant& v)
{
    if (esNulo(v))
        return sqlite3_bind_null(stmt, i);
    // Int and Bool bind as 32-bit, UInt and LongLong as 64-bit so an unsigned value above INT_MAX
    // keeps its value; date-times and times bind as text with milliseconds, and every other type
    // as its toString().
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(stmt, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(stmt, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(stmt, i, v.toLongLong());
    case QMetaType::QDateTime: return enlazarTexto(stmt, i, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return enlazarTexto(stmt, i, v.toTime().toString(u"hh:mm:ss.zzz"));
    default: return enlazarTexto(stmt, i, v.toString());
    }
}
}  // namespace

// m_db stays null when the connection has no SQLite handle; every later prepare() or exec() then
// reports a 'No query' connection error.
SentenciaSqlite::SentenciaSqlite(const QSqlDatabase& db) : m_db(manejador(db)) {}

SentenciaSqlite::~SentenciaSqlite() { soltar(); }

void SentenciaSqlite::soltar()
{
    // Safe to call repeatedly: without a compiled statement there is nothing to remove or
    // finalize.
    if (!m_stmt)
        return;
    // Only this object's entry is removed; other statements on the same handle stay registered.
    auto [desde, hasta] = vivas().equal_range(m_db);
    for (auto it = desde; it != hasta; ++it) {
        if (it->second == this) {
            // The erased iterator is no longer usable, so the loop stops at once.
            vivas().erase(it);
            break;
        }
    }
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void SentenciaSqlite::soltarTodas(const QSqlDatabase& db)
{
    sqlite3* h = manejador(db);
    if (!h)
        return;
    // find() is repeated rather than walking one range, because each soltar() erases the entry it
    // belongs to; the loop ends when the handle has no entry left.
    while (true) {
        const auto it = vivas().find(h);
        if (it == vivas().end())
            return;
        it->second->soltar();
    }
}

void SentenciaSqlite::fallar(const char* texto, QSqlError::ErrorType tipo, int codigo)
{
    // The first text is translated in the driver's QSQLiteResult context; the detail is the
    // connection's last SQLite message and the code is kept as text.
    m_error = QSqlError(QCoreApplication::translate("QSQLiteResult", texto), texto16(sqlite3_errmsg16(m_db)), tipo,
                        QString::number(codigo));
}

void SentenciaSqlite::sinSentencia(const char* texto)
{
    m_error = QSqlError(QCoreApplication::translate("QSQLiteResult", texto),
                        QCoreApplication::translate("QSQLiteResult", "No query"), QSqlError::ConnectionError);
}

bool SentenciaSqlite::prepare(const QString& sql)
{
    // Everything from a previous statement is dropped, bound values and column record included;
    // m_terminada stays true so next() returns false until an exec().
    soltar();
    m_error = QSqlError();
    m_enlazados.clear();
    m_registro.clear();
    m_descrito = false;
    m_fila.clear();
    m_filaPendiente = false;
    m_terminada = true;
    if (!m_db) {
        sinSentencia("Unable to execute statement");
        return false;
    }
    const void* resto = nullptr;
    // The length counts the terminating NUL, in bytes; SQLITE_PREPARE_PERSISTENT tells SQLite the
    // statement will be reused many times.
    const int res = sqlite3_prepare16_v3(m_db, sql.constData(), int((sql.size() + 1) * sizeof(QChar)),
                                         SQLITE_PREPARE_PERSISTENT, &m_stmt, &resto);
    if (res != SQLITE_OK) {
        fallar("Unable to execute statement", QSqlError::StatementError, res);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    // Only blank trailing text passes: 'SELECT 1;  ' compiles, 'SELECT 1; SELECT 2' fails here and
    // leaves no statement.
    if (resto && !texto16(resto).trimmed().isEmpty()) {
        fallar("Unable to execute multiple statements at a time", QSqlError::StatementError, SQLITE_MISUSE);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    // Empty text or a lone comment compiles to no statement: prepare() still succeeds, and exec()
    // reports 'No query'.
    if (m_stmt)
        vivas().emplace(m_db, this);
    // Zero columns makes isSelect() false.
    m_columnas = m_stmt ? sqlite3_column_count(m_stmt) : 0;
    return true;
}

void SentenciaSqlite::bindValue(int index, const QVariant& value)
{
    // index is zero-based; growing the list leaves gaps as invalid QVariants, which bind as NULL.
    // Values stay bound across exec() calls until the next prepare().
    if (index >= m_enlazados.size())
        m_enlazados.resize(index + 1);
    m_enlazados[index] = value;
}

bool SentenciaSqlite::exec()
{
    m_error = QSqlError();
    m_fila.clear();
    m_filaPendiente = false;
    m_terminada = true;
    m_cambios = -1;
    if (!m_stmt) {
        sinSentencia("Unable to execute statement");
        return false;
    }
    // A statement stopped in the middle of its rows takes no new values until it is reset.
    sqlite3_reset(m_stmt);
    const int parametros = sqlite3_bind_parameter_count(m_stmt);
    // Every parameter needs a value and no more: two '?' with one or three values bound fails
    // without running.
    if (parametros != m_enlazados.size()) {
        m_error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"), QString(),
                            QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < parametros; ++i) {
        const int res = enlazar(m_stmt, i + 1, m_enlazados.at(i));
        if (res != SQLITE_OK) {
            fallar("Unable to bind parameters", QSqlError::StatementError, res);
            return false;
        }
    }
    m_terminada = false;
    // With no first row, a statement that simply finished returns true and one that failed returns
    // false with lastError() set.
    if (!paso(true))
        return !m_error.isValid();
    m_filaPendiente = true;
    return true;
}

bool SentenciaSqlite::next()
{
    if (m_filaPendiente) {
        m_filaPendiente = false;
        return true;
    }
    // After the last row, a failure, finish() or an exec() that stopped early, no further step is
    // taken.
    if (m_terminada)
        return false;
    // Reached when soltarTodas() finalized the statement in the middle of a walk.
    if (!m_stmt) {
        sinSentencia("Unable to fetch row");
        m_terminada = true;
        return false;
    }
    return paso(false);
}

bool SentenciaSqlite::paso(bool primero)
{
    // primero marks the step taken by exec(): only that one describes the columns, from its row
    // or, with no row, without value types.
    int res = sqlite3_step(m_stmt);
    if (res == SQLITE_ROW) {
        if (primero)
            describir(false);
        leerFila();
        return true;
    }
    m_terminada = true;
    m_fila.clear();
    if (res == SQLITE_DONE) {
        if (primero)
            describir(true);
        // sqlite3_changes counts the rows of the last completed INSERT, UPDATE or DELETE on the
        // connection.
        m_cambios = sqlite3_changes(m_db);
        // Reset at once so a finished statement holds no lock.
        sqlite3_reset(m_stmt);
        return false;
    }
    // A generic error names its cause only once the statement is reset.
    if (res == SQLITE_ERROR)
        res = sqlite3_reset(m_stmt);
    // Reported as a connection error with the specific code; the reset after it leaves the
    // statement ready for another exec().
    fallar("Unable to fetch row", QSqlError::ConnectionError, res);
    sqlite3_reset(m_stmt);
    return false;
}

// Names, declared types and tables are fixed for a compiled statement and described once;
// a column without a declared type takes its type from each run's first row, as in the driver.
void SentenciaSqlite::describir(bool sinFilas)
{
    // Built in full when not yet described since prepare() or when the record lacks one field per
    // column; otherwise only columns without a declared type are refreshed below.
    if (!m_descrito || m_registro.count() != m_columnas) {
        m_registro.clear();
        m_sinTipoDeclarado.clear();
        for (int i = 0; i < m_columnas; ++i) {
            // Double quotes are removed from the column and table names.
            const QString nombre = texto16(sqlite3_column_name16(m_stmt, i)).remove(QLatin1Char('"'));
            const QString tabla = texto16(sqlite3_column_table_name16(m_stmt, i)).remove(QLatin1Char('"'));
            const QString declarado = texto16(sqlite3_column_decltype16(m_stmt, i));
            // -1 for a run without rows: there is no storage class to read.
            const int clase = sinFilas ? -1 : sqlite3_column_type(m_stmt, i);
            QSqlField campo(nombre, declarado.isEmpty() ? tipoDeValor(clase) : tipoDeclarado(declarado), tabla);
            campo.setSqlType(clase);
            m_registro.append(campo);
            if (declarado.isEmpty())
                m_sinTipoDeclarado << i;
        }
        m_descrito = true;
        // Each rebuild or change bumps descripcion(), telling callers that what they derived from
        // record() is stale.
        ++m_descripcion;
        return;
    }
    for (int i : std::as_const(m_sinTipoDeclarado)) {
        const int clase = sinFilas ? -1 : sqlite3_column_type(m_stmt, i);
        QSqlField campo = m_registro.field(i);
        // typeID() is the storage class stored by setSqlType(), so a column whose first row has
        // the same class as the last run keeps its field and the counter.
        if (campo.typeID() == clase)
            continue;
        ++m_descripcion;
        campo.setMetaType(tipoDeValor(clase));
        campo.setSqlType(clase);
        m_registro.replace(i, campo);
    }
}

void SentenciaSqlite::leerFila()
{
    // Each value follows its own storage class, not the declared type: an integer column holding
    // text yields a QString, and integers are always qlonglong.
    m_fila.resize(m_columnas);
    for (int i = 0; i < m_columnas; ++i) {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_BLOB:
            m_fila[i] = QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i));
            break;
        case SQLITE_INTEGER: m_fila[i] = qlonglong(sqlite3_column_int64(m_stmt, i)); break;
        case SQLITE_FLOAT: m_fila[i] = sqlite3_column_double(m_stmt, i); break;
        // NULL becomes a null QVariant of type QString, as the driver gives it.
        case SQLITE_NULL: m_fila[i] = QVariant(QMetaType::fromType<QString>()); break;
        default: {
            // Most values are plain ASCII, read as they are; any other text as SQLite
            // itself turns it into UTF-16, as the driver reads it.
            const char* texto = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            // Read after sqlite3_column_text, so the length is that of the UTF-8 form.
            const int largo = sqlite3_column_bytes(m_stmt, i);
            if (esAscii(texto, largo))
                m_fila[i] = QString::fromLatin1(texto, largo);
            else
                m_fila[i] = QString(static_cast<const QChar*>(sqlite3_column_text16(m_stmt, i)),
                                    sqlite3_column_bytes16(m_stmt, i) / qsizetype(sizeof(QChar)));
            break;
        }
        }
    }
}

void SentenciaSqlite::finish()
{
    // Resetting without finalizing keeps the compiled text, bound values and column record for the
    // next exec(); a first row not yet handed out is dropped.
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_fila.clear();
    m_filaPendiente = false;
    m_terminada = true;
}
