/*
 * Opens one Qt SQL connection under a name unique to each open, works out which engine answers,
 * sets its session options and, on Qt's own SQLite driver, installs the Spanish collation.
 * Statements pass through adaptSql, which caches the dialect's rewrites, and then run directly or
 * through a PostgreSQL pipeline. Inside a PostgreSQL transaction each statement gets a savepoint
 * of its own, and abrirLote can open a batch in which writes queue until a read or another
 * statement flushes them. Outside a transaction, anticipar sends reads ahead and keeps their
 * answers by rewritten text for tomarAnticipada. Closing and schema changes drop every cache.
 */
#include "Connection.h"
#include "ColacionSqlite.h"
#include "DbError.h"
#include "DbProvider.h"
#include "DbStatement.h"
#include "SqlDialect.h"
#include "SqlTrace.h"
#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlQuery>
#include <climits>
#include <sqlite3.h>

namespace {
const QString kSource = QStringLiteral("ADODB.Connection");
// Shared by every Connection; the atomic fetch gives each open its own number, so two connections
// never register the same Qt name.
QAtomicInt g_connectionCounter;
QAtomicInt g_tomadas;  // answers sent ahead and taken
QAtomicInt g_deshechos;  // batches undone
// The batch's savepoint: abrirLote sends it first in its pipeline, and deshacerLote rolls back to
// it and releases it.
const QByteArray kMarcaLote = QByteArrayLiteral("SAVEPOINT ruvanto_lote");
const QByteArray kVolverLote = QByteArrayLiteral("ROLLBACK TO SAVEPOINT ruvanto_lote");
const QByteArray kSoltarLote = QByteArrayLiteral("RELEASE SAVEPOINT ruvanto_lote");

// Pipelining is on unless RUVANTO_TUBERIA reads "no" in any case, spaces around it ignored; an
// unset variable leaves it on. Both read-ahead and batches check it.
bool tuberiaPermitida()
{
    return qEnvironmentVariable("RUVANTO_TUBERIA").trimmed().compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
}

// Rewritten statements kept per connection; past this many the cache starts again, so
// that a run of statements that each carry their own values cannot make it grow.
constexpr qsizetype kAdaptedKept = 512;

// Each statement is recorded in the trace before it runs, so a failing one shows there too.
bool exec(QSqlQuery& q, const QString& statement)
{
    SqlTrace::record(statement);
    return q.exec(statement);
}

// Driver names settle QSQLITE and QPSQL; for other drivers Qt's dbmsType is asked, and only an
// unknown type costs a probe query.
Engine detectEngine(const QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return Engine::SQLite;
    if (db.driverName() == QLatin1String("QPSQL"))
        return Engine::PostgreSQL;
    switch (db.driver()->dbmsType()) {
    case QSqlDriver::MSSqlServer:
    case QSqlDriver::Sybase: return Engine::SqlServer;
    case QSqlDriver::Oracle: return Engine::Oracle;
    case QSqlDriver::PostgreSQL: return Engine::PostgreSQL;
    default: break;
    }
    // Qt does not name SQLite behind ODBC; the engine answers for itself.
    QSqlQuery probe(db);
    // sqlite_version() is a SQLite function; on another engine the probe fails and the answer is
    // Other.
    if (exec(probe, QStringLiteral("SELECT sqlite_version()")) && probe.next())
        return Engine::SQLite;
    return Engine::Other;
}

// Any other level number gives an empty name, and applySessionSettings then leaves the engine's
// isolation as it is.
QString isolationName(int level)
{
    switch (level) {
    case 256: return QStringLiteral("READ UNCOMMITTED");
    case 4096: return QStringLiteral("READ COMMITTED");
    case 65536: return QStringLiteral("REPEATABLE READ");
    case 1048576: return QStringLiteral("SERIALIZABLE");
    default: return QString();
    }
}

// Only the first word counts: an INSERT or UPDATE keeps the cached table descriptions and
// rewrites.
bool changesSchema(const QString& statement)
{
    const QString w = DbStatement::firstWord(statement);
    return w == QLatin1String("CREATE") || w == QLatin1String("ALTER") || w == QLatin1String("DROP");
}
}  // namespace

Connection::Connection() = default;

Connection::~Connection() { closeDatabase(); }

// Any connection already open is closed first. Each failure is thrown as the AppError that fail
// returns, after fail has stored it as the connection's only error.
void Connection::open(const QString& connectionString)
{
    closeDatabase();
    m_connString = connectionString;
    const DbTarget target = DbProvider::resolve(connectionString);
    if (!target.ok)
        throw fail(target.error);
    if (!QSqlDatabase::isDriverAvailable(target.qtDriver)) {
        ErrorItem item{DbErrNum::ProviderNotFound,
                       QStringLiteral("El controlador SQL de Qt %1 no está instalado.").arg(target.qtDriver), kSource,
                       QStringLiteral("IM002"), 0};
        throw fail(item);
    }
    m_qtName = QStringLiteral("ruvanto-connection-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(target.qtDriver, m_qtName);
        db.setDatabaseName(target.databaseName);
        db.setConnectOptions(target.options);
        if (target.qtDriver == QLatin1String("QPSQL")) {
            db.setHostName(target.hostName);
            db.setPort(target.port);
            db.setUserName(target.userName);
            db.setPassword(target.password);
        }
        if (!db.open()) {
            QSqlError error = db.lastError();
            // The driver's words about TLS are English and technical: say first what failed.
            if (!target.cifrado.isEmpty())
                error = QSqlError(error.driverText(),
                                  target.cifrado + QLatin1Char(' ') + (error.databaseText().isEmpty() ? error.driverText() : error.databaseText()),
                                  error.type(), error.nativeErrorCode());
            // Emptied before removeDatabase so no handle of the failed connection is still held;
            // m_engine None keeps later calls from assuming an engine.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_qtName);
            m_qtName.clear();
            m_engine = Engine::None;
            throw fail(error, kSource);
        }
        m_engine = detectEngine(db);
        m_sqliteDirecto = db.driverName() == QLatin1String("QSQLITE");
    }
    // Session settings and the collation can throw; closing first means a half-set connection is
    // never left open.
    try {
        applySessionSettings();
        // Only Qt's SQLite driver, because instalar needs the sqlite3 handle that driver exposes;
        // SQLite behind ODBC keeps the engine's own LIKE and NOCASE.
        if (m_sqliteDirecto)
            ColacionSqlite::instalar(database());
    } catch (...) {
        closeDatabase();
        throw;
    }
}

void Connection::close() { closeDatabase(); }

// Read-ahead answers and prepared statements go before the database they belong to. Every flag is
// reset, so state() reports 0 and a later open starts from nothing.
void Connection::closeDatabase()
{
    olvidarAnticipadas();
    m_preparadas.clear();  // before the database they belong to goes
    if (m_qtName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        SentenciaSqlite::soltarTodas(db);  // those of result sets still open
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
    m_qtName.clear();
    m_engine = Engine::None;
    m_sqliteDirecto = false;
    m_inTransaction = false;
    invalidateSchema();
    m_life = std::make_shared<const int>(0);  // result sets opened before no longer reach it
}

// Statements are kept by their template text. A failed prepare returns nullptr and is not kept, so
// the next call tries again. At 256 templates the whole cache is cleared rather than trimmed.
Connection::Preparada* Connection::preparada(const QString& plantilla)
{
    const auto hallada = m_preparadas.find(plantilla);
    if (hallada != m_preparadas.end())
        return hallada->second.get();
    // A bound on what is kept: a run's statements have few shapes.
    if (m_preparadas.size() >= 256)
        m_preparadas.clear();
    auto q = std::make_unique<Preparada>(database());
    if (!q->sentencia.prepare(plantilla))
        return nullptr;
    return m_preparadas.emplace(plantilla, std::move(q)).first->second.get();
}

// 1 for open and 0 for closed; requireOpen throws on 0.
int Connection::state() const { return !m_qtName.isEmpty() && database().isOpen() ? 1 : 0; }

QSqlDatabase Connection::database() const
{
    return m_qtName.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_qtName, false);
}

void Connection::requireOpen(const QString& source) const
{
    if (state() == 0)
        throw AppError(ErrNum::ObjectClosed, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                       source);
}

// Queued batch writes go first and read-ahead answers are dropped, since this statement may change
// what they read.
void Connection::run(const QString& statement)
{
    vaciarLote();
    olvidarAnticipadas();
    QSqlQuery q(database());
    if (!exec(q, statement))
        throw fail(q.lastError(), kSource);
}

// Runs on open and again whenever the timeout or isolation level changes.
void Connection::applySessionSettings()
{
    const QString isolation = isolationName(m_isolationLevel);
    switch (m_engine) {
    case Engine::SQLite: {
        // The product is taken in long long and capped: 30 s gives 30000 ms, while 0 or less waits
        // up to INT_MAX ms.
        const long long ms = m_commandTimeout <= 0 ? INT_MAX : qMin<long long>(INT_MAX, m_commandTimeout * 1000LL);
        run(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
        run(QStringLiteral("PRAGMA read_uncommitted = %1").arg(m_isolationLevel == 256 ? 1 : 0));
        // The lists read vouchers through an index and each voucher's lines elsewhere in
        // the file: a 32 MB page cache (SQLite's default is 2 MB) reads far fewer pages again.
        run(QStringLiteral("PRAGMA cache_size = -32768"));
        // Reading sqlite_master makes SQLite read the file's header, so a file that is not a
        // database fails inside open.
        run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));  // a file that is no database fails here, not later
        break;
    }
    case Engine::SqlServer:
        // Statements carry day-first date literals, as the program has always written them.
        run(QStringLiteral("SET DATEFORMAT dmy"));
        if (!isolation.isEmpty())
            run(QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + isolation);
        break;
    case Engine::PostgreSQL:
        // As SET DATEFORMAT dmy on SQL Server: date texts the dialect leaves as they are
        // (a two-digit year) are read day first, not month first.
        run(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
        if (!isolation.isEmpty())
            run(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") + isolation);
        break;
    default:
        break;
    }
}

// Stored on every engine, but only the SQLite branch uses the value, so only SQLite reapplies it.
void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (state() == 1 && m_engine == Engine::SQLite)
        applySessionSettings();
}

// Reapplies for any engine; on SQLite this also sets the busy timeout again.
void Connection::setIsolationLevel(int level)
{
    m_isolationLevel = level;
    if (state() == 1)
        applySessionSettings();
}

// Only SQL Server switches at once. Brackets quote the name and ']' is doubled: "a]b" becomes USE
// [a]]b].
void Connection::setDefaultDatabase(const QString& name)
{
    m_defaultDatabase = name;
    if (state() == 1 && m_engine == Engine::SqlServer && !name.trimmed().isEmpty()) {
        QString quoted = name.trimmed();
        quoted.replace(QLatin1Char(']'), QLatin1String("]]"));
        run(QStringLiteral("USE [%1]").arg(quoted));
    }
}

// Read-ahead answers are dropped because they were read outside the transaction. m_inTransaction
// decides whether statements are protected and whether read-ahead and batches may run.
void Connection::beginTrans()
{
    requireOpen(kSource);
    olvidarAnticipadas();
    QSqlDatabase db = database();
    SqlTrace::record(QStringLiteral("BEGIN"));
    if (!db.transaction())
        throw fail(db.lastError(), kSource);
    m_inTransaction = true;
}

void Connection::commitTrans()
{
    requireOpen(kSource);
    olvidarAnticipadas();
    QSqlDatabase db = database();
    SqlTrace::record(QStringLiteral("COMMIT"));
    if (!db.commit())
        throw fail(db.lastError(), kSource);
    m_inTransaction = false;
}

void Connection::rollbackTrans()
{
    requireOpen(kSource);
    olvidarAnticipadas();
    QSqlDatabase db = database();
    SqlTrace::record(QStringLiteral("ROLLBACK"));
    if (!db.rollback())
        throw fail(db.lastError(), kSource);
    m_inTransaction = false;
}

// On direct SQLite, BEGIN IMMEDIATE takes the write lock at the start, so a write later in the
// transaction does not meet a busy file after reads have been made. Other engines get a plain
// transaction.
void Connection::beginWriteTrans()
{
    if (!m_sqliteDirecto) {
        beginTrans();
        return;
    }
    requireOpen(kSource);
    run(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

// True just once after the program began a transaction that SQLite has since ended on its own, its
// handle back in autocommit. The flag is cleared, so the next call answers false.
bool Connection::transactionUndone()
{
    if (!m_inTransaction || !m_sqliteDirecto || state() == 0)
        return false;
    const QSqlDatabase db = database();
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    if (!handle || sqlite3_get_autocommit(handle) == 0)
        return false;
    m_inTransaction = false;
    return true;
}

// SQLite gets no savepoint at all. On other engines an open batch queues it, and the trace records
// it at once because no exec records it later.
void Connection::savepoint(const QString& name)
{
    if (m_engine == Engine::SqlServer)
        run(QStringLiteral("SAVE TRANSACTION ") + name);
    else if (m_engine != Engine::SQLite) {
        const QString statement = QStringLiteral("SAVEPOINT ") + name;
        if (diferir(statement, -1)) {
            SqlTrace::record(statement);
            return;
        }
        run(statement);
    }
}

// Not deferred: run flushes the batch's queued writes before the rollback is sent.
void Connection::rollbackToSavepoint(const QString& name)
{
    if (m_engine == Engine::SqlServer)
        run(QStringLiteral("ROLLBACK TRANSACTION ") + name);
    else if (m_engine != Engine::SQLite)
        run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}

// recordsAffected adds the counts of every statement that reports one: inserts of 2 and 3 rows
// give 5. SELECTs count as none, and -1 means no statement reported a count.
void Connection::execute(const QString& sql, long* recordsAffected, int options)
{
    Q_UNUSED(options);  // ADO execution options change nothing here: rows are never returned
    requireOpen(kSource);
    olvidarAnticipadas();
    const QString adapted = adaptSql(sql);
    // SQLite text is split into single statements; other engines receive the rewritten text whole.
    const QStringList statements = m_engine == Engine::SQLite ? DbStatement::split(adapted) : QStringList{adapted};
    if (statements.isEmpty() || adapted.trimmed().isEmpty())
        throw fail(ErrorItem{ErrNum::ErrorsInCommand, QStringLiteral("No se estableció el texto del comando para el objeto de comando."),
                             kSource, QStringLiteral("42000"), 0});
    long total = 0;
    bool counted = false;
    for (const QString& statement : statements) {
        // In a PostgreSQL transaction each statement goes wrapped in its own savepoint, so one
        // failure does not abort the whole transaction.
        if (protegida()) {
            SqlTrace::record(statement);
            const RespuestaPg r = ejecutarProtegida(statement);
            if (changesSchema(statement))
                invalidateSchema();
            if (!r.ok())
                throw fail(r.lastError(), kSource);
            if (r.numRowsAffected() >= 0) {
                total += r.numRowsAffected();
                counted = true;
            }
            continue;
        }
        QSqlQuery q(database());
        q.setForwardOnly(true);
        const bool ok = exec(q, statement);
        if (changesSchema(statement))
            invalidateSchema();
        if (!ok)
            throw fail(q.lastError(), kSource);
        const int n = q.isSelect() ? -1 : q.numRowsAffected();
        if (n >= 0) {
            total += n;
            counted = true;
        }
    }
    if (recordsAffected)
        *recordsAffected = counted ? total : -1;
}

// Without rewrites for this engine the text is returned untouched and nothing is cached. Rewriting
// may look up table descriptions through m_schema.
QString Connection::adaptSql(const QString& sql, bool plantilla)
{
    if (!SqlDialect(m_engine).rewrites())
        return sql;
    const auto known = m_adapted.constFind(sql);
    if (known != m_adapted.constEnd())
        return known.value();
    const SqlDialect dialect(m_engine, [this](const QString& name) -> const DbTableInfo* {
        const DbTableInfo& info = m_schema.table(database(), m_engine, name);
        return info.exists ? &info : nullptr;
    });
    const QString adapted = dialect.adapt(sql);
    // A text left as it was is kept only for a statement with bound values, which comes
    // again for every row; texts with their values written in seldom come twice and would
    // push out the rewritten ones.
    if (adapted.constData() == sql.constData() && !plantilla)
        return adapted;
    if (m_adapted.size() >= kAdaptedKept)
        m_adapted.clear();
    m_adapted.insert(sql, adapted);
    return adapted;
}

void Connection::invalidateSchema()
{
    olvidarAnticipadas();
    m_schema.forget();
    m_adapted.clear();
    m_preparadas.clear();  // a SELECT * compiled before may no longer describe the table
}

// nullptr unless the driver's handle is typed as a PostgreSQL connection, so every pipeline caller
// can test for it.
void* Connection::conexionPg() const
{
    const QSqlDatabase db = database();
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0)  // PGconn*
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

// PostgreSQL aborts a transaction after any failed statement; only inside a QPSQL transaction does
// execute use the per-statement savepoint.
bool Connection::protegida() const
{
    return m_inTransaction && !m_qtName.isEmpty() && database().driverName() == QLatin1String("QPSQL");
}

RespuestaPg Connection::ejecutarProtegida(const QString& enviada)
{
    // Inside a batch a SELECT must see the queued writes, so releer sends them ahead of it.
    if (m_lote && DbStatement::firstWord(enviada) == QLatin1String("SELECT")) {
        return releer(enviada);
    }
    vaciarLote();  // what is answered now sees the batch's writes before it
    // A write not queued may touch any row: what was read ahead is stale.
    if (m_lote)
        olvidarAnticipadas();
    TuberiaPg tuberia(conexionPg());
    static const QByteArray marca = "SAVEPOINT ruvanto_sentencia";
    static const QByteArray volver = "ROLLBACK TO SAVEPOINT ruvanto_sentencia";
    static const QByteArray soltar = "RELEASE SAVEPOINT ruvanto_sentencia";
    std::vector<RespuestaPg> r;
    // Savepoint, statement and release go in one pipeline. If the statement fails, the release
    // fails too in the aborted state, so rollback-to and release follow to restore the
    // transaction.
    if (!tuberia.enviar({marca, enviada.toUtf8(), soltar}, r))
        return RespuestaPg::fallida(tuberia.error());
    if (!r[0].ok())
        return r[0];
    if (!r[1].ok()) {
        std::vector<RespuestaPg> vuelta;
        if (!tuberia.enviar({volver, soltar}, vuelta))
            return RespuestaPg::fallida(tuberia.error());
    }
    // The statement's own answer is returned even when it failed; execute turns its error into the
    // exception.
    return std::move(r[1]);
}

int Connection::anticipadasTomadas() { return g_tomadas.loadRelaxed(); }

int Connection::lotesDeshechos() { return g_deshechos.loadRelaxed(); }

// Read-ahead only outside a transaction, on an open QPSQL connection, with pipelining allowed.
bool Connection::anticipa() const
{
    if (m_inTransaction || m_qtName.isEmpty() || !tuberiaPermitida())
        return false;
    const QSqlDatabase db = database();
    return db.isOpen() && db.driverName() == QLatin1String("QPSQL");
}

bool Connection::porLotes() const { return protegida() && tuberiaPermitida(); }

// The batch's savepoint and the given reads go in one pipeline, and their answers are kept by
// rewritten text. A failed read undoes the savepoint and returns false, so the caller works
// without a batch.
bool Connection::abrirLote(const QStringList& lecturas)
{
    m_anticipadas.clear();
    if (m_lote || !porLotes() || !conexionPg())
        return false;
    std::vector<QByteArray> textos{kMarcaLote};
    QStringList enviadas;
    for (const QString& s : lecturas) {
        enviadas << adaptSql(s);
        textos.push_back(enviadas.last().toUtf8());
    }
    std::vector<RespuestaPg> respuestas;
    if (!TuberiaPg(conexionPg()).enviar(textos, respuestas) || !respuestas[0].ok())
        return false;
    for (qsizetype i = 0; i < enviadas.size(); ++i) {
        if (!respuestas[static_cast<size_t>(i) + 1].ok()) {
            deshacerLote();  // the failed read is made again in its place, without the batch
            return false;
        }
    }
    for (qsizetype i = 0; i < enviadas.size(); ++i)
        m_anticipadas[enviadas.at(i)].push_back(std::move(respuestas[static_cast<size_t>(i) + 1]));
    m_lote.emplace();
    return true;
}

// False when no batch is open; the caller must then run the statement itself.
bool Connection::diferir(const QString& enviada, int filas, const QString& fila, const LotePg::Valores& valores)
{
    if (!m_lote)
        return false;
    m_lote->diferir(enviada.toUtf8(), filas, fila, valores);
    return true;
}

// Lower case and the 0x1F separator make one key per row: ("Clientes", 7 and null) gives clientes,
// 0x1F, 7, 0x1F and a backslash followed by N.
QString Connection::filaClave(const QString& tabla, const QList<QVariant>& clave)
{
    QString fila = tabla.toLower();
    for (const QVariant& v : clave)
        fila += QChar(0x1F) + (v.isNull() ? QStringLiteral("\\N") : v.toString());
    return fila;
}

// The queued writes go first and the extra texts after them in one pipeline. Each write's answer
// must satisfy its own check, and only the answers to the extra texts are handed back.
bool Connection::enviarDiferidas(const std::vector<QByteArray>& despues, std::vector<RespuestaPg>* respuestasDespues)
{
    Q_ASSERT(despues.empty() || respuestasDespues);
    const std::vector<LotePg::Diferida> cola = m_lote->tomar();
    std::vector<QByteArray> textos;
    textos.reserve(cola.size() + despues.size());
    for (const LotePg::Diferida& d : cola)
        textos.push_back(d.texto);
    textos.insert(textos.end(), despues.begin(), despues.end());
    if (textos.empty())
        return true;
    std::vector<RespuestaPg> respuestas;
    if (!TuberiaPg(conexionPg()).enviar(textos, respuestas))
        return false;
    for (size_t i = 0; i < cola.size(); ++i) {
        if (!cola[i].cumplida(respuestas[i]))
            return false;
    }
    if (respuestasDespues)
        respuestasDespues->assign(std::make_move_iterator(respuestas.begin() + static_cast<std::ptrdiff_t>(cola.size())),
                                  std::make_move_iterator(respuestas.end()));
    return true;
}

// Marks the batch so cerrarLote undoes it, and returns the error for the caller to throw.
AppError Connection::loteFallido()
{
    m_lote->fallido = true;
    return fail(ErrorItem{ErrNum::E_FAIL, QStringLiteral("Una sentencia del lote no tuvo la respuesta supuesta."), kSource,
                          QStringLiteral("HY000"), 0});
}

// With two kept readings of a text, three copies go after the queued writes: the first answer is
// returned now, and the other two are kept along with the count of writes they have seen.
RespuestaPg Connection::releer(const QString& enviada)
{
    // The readings of the same text still kept were read before the write that made this
    // one stale: they go again with it, after the queued writes.
    size_t guardadas = 0;
    if (const auto kept = m_anticipadas.find(enviada); kept != m_anticipadas.end()) {
        guardadas = kept->second.size();
        m_anticipadas.erase(kept);
    }
    const std::vector<QByteArray> lecturas(guardadas + 1, enviada.toUtf8());
    std::vector<RespuestaPg> respuestas;
    if (!enviarDiferidas(lecturas, &respuestas))
        throw loteFallido();
    for (size_t i = 1; i < respuestas.size(); ++i) {
        respuestas[i].setEscriturasVistas(m_lote->escrituras());
        m_anticipadas[enviada].push_back(std::move(respuestas[i]));
    }
    return std::move(respuestas[0]);
}

// Throws when a queued write fails or its answer is not the expected one.
void Connection::vaciarLote()
{
    if (m_lote && !m_lote->vacio() && !enviarDiferidas())
        throw loteFallido();
}

// All queued writes are sent and judged. On any failure the batch is undone and counted, and false
// tells the caller its writes did not happen.
bool Connection::cerrarLote()
{
    if (!m_lote)
        return false;
    // The batch's savepoint is not released here: the answers are judged only once they
    // are all in, and an undone batch must still find it. It goes with the transaction.
    const bool bien = !m_lote->fallido && enviarDiferidas();
    m_lote.reset();
    m_anticipadas.clear();
    if (!bien) {
        g_deshechos.fetchAndAddRelaxed(1);
        deshacerLote();
    }
    return bien;
}

// The pipeline's result is ignored; deshacerLote always returns quietly.
void Connection::deshacerLote()
{
    // A connection lost on the way is met again by the first statement run after this.
    std::vector<RespuestaPg> vuelta;
    TuberiaPg(conexionPg()).enviar({kVolverLote, kSoltarLote}, vuelta);
}

// The statements go in one pipeline, and their answers are queued by rewritten text; the same text
// sent twice yields two answers taken in order.
void Connection::anticipar(const QStringList& sentencias)
{
    olvidarAnticipadas();
    if (sentencias.isEmpty() || !anticipa())
        return;
    void* const conexion = conexionPg();
    if (!conexion)
        return;
    QStringList enviadas;
    std::vector<QByteArray> textos;
    enviadas.reserve(sentencias.size());
    textos.reserve(sentencias.size());
    for (const QString& s : sentencias) {
        enviadas << adaptSql(s);
        textos.push_back(enviadas.last().toUtf8());
    }
    std::vector<RespuestaPg> respuestas;
    // A connection that failed on the way leaves nothing kept: each statement then runs
    // and fails on its own, with its own dialog.
    if (!TuberiaPg(conexion).enviar(textos, respuestas))
        return;
    for (qsizetype i = 0; i < enviadas.size(); ++i)
        m_anticipadas[enviadas.at(i)].push_back(std::move(respuestas[static_cast<size_t>(i)]));
}

// Takes the oldest kept answer for this exact text and removes the key once its queue is empty;
// false when nothing was read ahead for it.
bool Connection::tomarAnticipada(const QString& enviada, RespuestaPg& respuesta)
{
    const auto hallada = m_anticipadas.find(enviada);
    if (hallada == m_anticipadas.end())
        return false;
    respuesta = std::move(hallada->second.front());
    g_tomadas.fetchAndAddRelaxed(1);
    hallada->second.pop_front();
    if (hallada->second.empty())
        m_anticipadas.erase(hallada);
    return true;
}

// The engine is passed so DbError can read the driver's error for that engine.
AppError Connection::fail(const QSqlError& error, const QString& source)
{
    return fail(DbError::fromSqlError(m_engine, error, source));
}

AppError Connection::fail(const ErrorItem& item)
{
    // As in ADO, a new failure replaces the entries of the previous one.
    m_errors.clear();
    m_errors.add(item);
    return AppError(item.number, item.description, item.source);
}
