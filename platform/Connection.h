#pragma once
// A database connection opened from an ADO-style connection string.
//   "PROVIDER=SQLOLEDB;Server=S;Database =D;UId=U;Pwd=P;"  -> ODBC, driver RUVANTO_ODBC_DRIVER
//                                                             (default FreeTDS); Server "sqlite"
//                                                             opens the SQLite file named by Database
//   "Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=U;Password=P;" -> ODBC, driver RUVANTO_ODBC_ORACLE
// Statements are written in SQL Server's dialect; adaptSql() rewrites them for
// the engine actually connected, once per distinct text (the rewrites are kept per
// connection and forgotten, with the schema facts, when this connection changes the
// schema or invalidateSchema() is called). Every engine failure replaces the content of
// errors() with its entry (as ADO's error collection does) and throws AppError.
// The methods are virtual so that tests can record what a caller asks of a connection.
#include "AppError.h"
#include "DbColumn.h"
#include "DbEngine.h"
#include "DbSchema.h"
#include "ErrorCollection.h"
#include "LotePg.h"
#include "SentenciaSqlite.h"
#include "TuberiaPg.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>
#include <unordered_map>

class Connection {
public:
    Connection();
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    virtual void open(const QString& connectionString);
    virtual void close();
    virtual int state() const;  // 0 closed, 1 open
    QString connectionString() const { return m_connString; }

    // ADO properties; kept and applied where the engine has an equivalent.
    int cursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int v) { m_cursorLocation = v; }
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);  // SQLite: how long to wait for a locked database
    int isolationLevel() const { return m_isolationLevel; }
    void setIsolationLevel(int level);  // 256 = read uncommitted
    QString defaultDatabase() const { return m_defaultDatabase; }
    virtual void setDefaultDatabase(const QString& name);  // SQL Server: USE name

    // On SQLite beginTrans() opens a deferred transaction: a pass of reads runs in one read
    // transaction, and writes (also those of Recordset::update) wait for commitTrans().
    virtual void beginTrans();
    virtual void commitTrans();
    virtual void rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }
    // A transaction for a run of writes: on SQLite it takes the write lock at once
    // (BEGIN IMMEDIATE), so that a second writer waits its turn (busy timeout) instead of
    // failing on a read lock it cannot raise; elsewhere as beginTrans().
    void beginWriteTrans();
    // True when the engine itself ended the open transaction (SQLite rolls back on a full
    // disk): its writes are gone and there is nothing left to commit.
    bool transactionUndone();
    // A point inside the open transaction to go back to when a statement fails: on
    // engines where a failed statement spoils the rest of the transaction (PostgreSQL).
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    // Runs a statement that returns no rows (a returned result is discarded). On SQLite
    // a script of several statements separated by ";" runs statement by statement and
    // recordsAffected is their sum; -1 when no statement reports a count.
    virtual void execute(const QString& sql, long* recordsAffected = nullptr, int options = -1);

    ErrorCollection& errors() { return m_errors; }
    const ErrorCollection& errors() const { return m_errors; }

    Engine engine() const { return m_engine; }
    QSqlDatabase database() const;
    // The SQL Server statement as the connected engine must receive it. plantilla: a
    // statement with bound values, kept rewritten even when nothing in it changes.
    QString adaptSql(const QString& sql, bool plantilla = false);
    // Tables and views as the engine describes them (cached until a schema change).
    DbSchema& schema() { return m_schema; }
    // SQLite: the compiled form of a statement whose values are "?" placeholders, kept by
    // its text for the connection's life, so that statements differing only in their
    // values are compiled once. Null when the text does not compile (the caller then runs
    // the statement as it is, for the engine's own error).
    // Only where the engine is reached through Qt's own SQLite driver (sqliteDirecto()).
    struct Preparada {
        explicit Preparada(const QSqlDatabase& db) : sentencia(db) {}
        SentenciaSqlite sentencia;
        // Its result's columns as a result set describes them, for the sentencia's
        // descripcion() of that moment (0: not described yet).
        QList<DbColumn> columnas;
        quint64 descripcion = 0;
    };
    Preparada* preparada(const QString& plantilla);
    // Statements may run straight on the SQLite handle (SentenciaSqlite): the connection
    // is Qt's SQLite driver, not SQLite behind ODBC.
    bool sqliteDirecto() const { return m_sqliteDirecto; }
    // Forgets the schema facts, the rewritten and the compiled statements: for a schema
    // changed by another connection or program.
    void invalidateSchema();

    // PostgreSQL through libpq: the reads a walk is about to make, sent ahead in one
    // pipeline (TuberiaPg) instead of one wait for the server each. Only outside a
    // transaction, where each statement stands alone, and unless RUVANTO_TUBERIA=no.
    bool anticipa() const;
    // Sends the statements, as a caller writes them (values written in), and keeps their
    // answers; those of an earlier call are forgotten. A result set opened with the same
    // text takes its answer (an error too) instead of running it: the statement is traced
    // and reported then, as if it ran at that moment. A text sent twice is answered twice.
    void anticipar(const QStringList& sentencias);
    // The answer kept for a statement as sent (adapted), taken out; false when none is kept.
    bool tomarAnticipada(const QString& enviada, RespuestaPg& respuesta);
    // PostgreSQL through libpq inside a transaction: a failed statement would leave the
    // transaction refusing every later one, so that no Retry could succeed (psqlODBC keeps a
    // savepoint of its own around each statement). There a statement runs between a savepoint
    // and its release, the three in one pipeline (one wait); when it fails the transaction
    // goes back to that savepoint and the statement's error is reported as any other.
    bool protegida() const;
    RespuestaPg ejecutarProtegida(const QString& enviada);
    // How many result sets of the process took an answer sent ahead, and how many batches
    // were undone to run again one statement at a time (diagnostics).
    static int anticipadasTomadas();
    static int lotesDeshechos();
    // Any write, transaction or schema change makes the answers kept stale.
    void olvidarAnticipadas() { m_anticipadas.clear(); }

    // PostgreSQL through libpq inside a transaction (the import): a batch of work tried
    // ahead, waiting for the server about twice instead of once per statement, unless
    // RUVANTO_TUBERIA=no. abrirLote() marks a savepoint and sends the batch's reads in one
    // pipeline (kept as anticipar() keeps them); false, with nothing open, when one of them
    // failed or the connection did. Until cerrarLote() a write by key given to diferir() is
    // queued instead of sent, assumed to touch its one row; a read sent ahead whose answer
    // holds a row the batch wrote since takes what the batch wrote there, and is queued to
    // be checked (LotePg). A read with no answer kept is sent with the queue before it and
    // with the same text's other readings kept; anything else first sends the queue.
    // cerrarLote() sends what is queued: true when every statement got the answer assumed
    // for it; otherwise the batch is undone back to its savepoint, and false: the caller
    // runs it again one statement at a time, where a failure meets its dialog.
    bool porLotes() const;
    bool abrirLote(const QStringList& lecturas);
    // The open batch; null when none is open.
    LotePg* lote() { return m_lote ? &*m_lote : nullptr; }
    bool enLote() const { return m_lote.has_value(); }
    // Queues a statement as sent inside the open batch; false when none is open. filas:
    // the rows it must touch (-1: any), assumed now and checked when it is sent. fila: the
    // row it writes (filaClave), empty for what writes none (a savepoint); valores: what it sets.
    bool diferir(const QString& enviada, int filas, const QString& fila = QString(), const LotePg::Valores& valores = {});
    bool cerrarLote();
    static QString filaClave(const QString& tabla, const QList<QVariant>& clave);

    // Records an engine error in errors() and returns the exception to throw.
    AppError fail(const QSqlError& error, const QString& source);
    // Records an error found by this layer itself (a connection that cannot be made,
    // a row that cannot be located) and returns the exception to throw.
    AppError fail(const ErrorItem& item);
    // Lets a result set find out whether its connection still exists.
    std::weak_ptr<const int> lifeToken() const { return m_life; }

protected:
    QString m_connString;
    QString m_qtName;  // QSqlDatabase connection name
    Engine m_engine = Engine::None;
    int m_cursorLocation = 2;
    int m_commandTimeout = 30;
    int m_isolationLevel = 4096;
    QString m_defaultDatabase;
    ErrorCollection m_errors;

private:
    void closeDatabase();
    void* conexionPg() const;  // libpq's PGconn of Qt's PostgreSQL driver; null on any other
    void requireOpen(const QString& source) const;
    void applySessionSettings();
    void run(const QString& statement);
    // Sends the statements queued in the batch, then the given ones (whose answers are handed
    // back unchecked in respuestasDespues), in one pipeline; false when a queued one did not get
    // the answer assumed for it. The queue is emptied.
    bool enviarDiferidas(const std::vector<QByteArray>& despues = {}, std::vector<RespuestaPg>* respuestasDespues = nullptr);
    void vaciarLote();
    void deshacerLote();  // back to the batch's savepoint, which is let go
    // A read inside a batch that takes no answer kept (see above).
    RespuestaPg releer(const QString& enviada);
    // Marks the batch failed; the error to throw (the attempt ends, and is run again).
    AppError loteFallido();
    DbSchema m_schema;
    std::unordered_map<QString, std::unique_ptr<Preparada>> m_preparadas;
    QHash<QString, QString> m_adapted;  // statement as written -> as sent
    std::unordered_map<QString, std::deque<RespuestaPg>> m_anticipadas;  // as sent -> answers, oldest first
    bool m_inTransaction = false;
    std::optional<LotePg> m_lote;
    bool m_sqliteDirecto = false;
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
