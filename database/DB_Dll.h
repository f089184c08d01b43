#pragma once
// The database object: one shared instance through which every statement passes.
// Connection members, opening with the access dialogue, statements and result sets
// with their rewriting, the error dialogue and log, and the small table lookups.
#include "AppError.h"
#include "Connection.h"
#include "Recordset.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class DB_Dll {
public:
    static DB_Dll& instance();  // created on first use
    static bool exists();
    static void release();      // closes the connection

    // Connection members.
    bool gOpenFlag = false;
    std::unique_ptr<Connection> gCnn;  // created on first use; tests may put their own in
    QString gServidor;                 // a "#" anywhere marks Oracle
    QString gDBName;                   // for Oracle the data source
    QString gUsuario;
    QString gUserPassWord;
    bool gEsAdmin = false;
    QString gConnString;
    QString gExtended;                 // appended to the SQL Server string
    QString gProveedor;
    QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }

    // The access dialog (shown by the start-up's window): fills the four texts and
    // the platform (0 SQL Server, 1 ORACLE); returns true when accepted.
    // Unset, the dialog counts as cancelled.
    struct DatosAcceso { QString dbName, servidor, usuario, password; int plataforma = 0; };
    std::function<bool(DatosAcceso&)> dialogoAcceso;

    // Opens gCnn; the outcome is in gOpenFlag (false: the user gave up), gEsAdmin and gConnString.
    void OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin);
    // The step of OpenServerADODB that reads gEsAdmin from ta_usuarios (ValidaAdmin).
    void ValidarAdministrador();

    // Failures are shown here (or passed over silently, see the .cpp), never passed to the caller.
    // SentenciaSQL receives the statement as rewritten (on Oracle: what the script runner left).
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected);
    // SentenciaSQL receives its synonym form; LRCS is open on return unless the user
    // ignored or abandoned a failure.
    void AbrirRecordset(QString& SentenciaSQL, Recordset& LRCS, Connection* ConexionActiva = nullptr,
                        int CursorType = 0, int LockType = 1, int Options = -1, bool ConvOracle = true);
    // The same with the values of the statement's ? bound apart from its text (each a text):
    // a statement run once per row is compiled once. The synonyms apply to the text alone;
    // logs and traces show the values written in as quoted literals.
    void AbrirRecordset(const QString& SentenciaSQL, const QVariantList& Valores, Recordset& LRCS,
                        Connection* ConexionActiva = nullptr, int CursorType = 0, int LockType = 1,
                        int Options = -1, bool ConvOracle = true);
    void CierraRecordset(Recordset& LRCS);

    // Shows the error, logs a line in the error log and returns the answer (0 for error 0).
    // Buttons < 0: 18 (Abort, Retry, Ignore with the critical icon).
    int TratamientoErrores(const AppError& CodErr, int Botones = -1, const QString& Rutina = QString());
    QString ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QVariant& path) { gLogErr = path.toString(); }

    // TipoDato: 8 text, 7 date, 3/4/5 number; anything else inserts the value unchanged.
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       Recordset* LRCS = nullptr, const QVariant& TipoDato = QVariant(),
                       const QString& Condicion = QString());
    // The text of CampoDevuelto in the first row found; "" when none; an invalid
    // QVariant when the user abandoned a failure before the row was read.
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo, const QVariant& TipoDato, const QString& Condicion,
                        bool UsaTrim);

    // Non-administrators read the sensitive tables through their "SS_" synonyms;
    // "@Admin_" is always removed.
    QString SS_TSinonimos(const QString& SQL) const;
    // The text AbrirRecordset sends for a statement and its values (before the dialect's
    // rewrite): for reads sent ahead of time (Connection::anticipar).
    QString SentenciaEnviada(const QString& SentenciaSQL, const QVariantList& Valores = {}) const;
    // Whether the connection can send reads ahead, and sending them (Connection::anticipar).
    bool AnticipaLecturas();
    void AnticiparLecturas(const QStringList& Sentencias);
    // SQL Server dialect to Oracle's when gConnString is an Oracle one; else unchanged.
    QString ORACLE_Dicc(const QString& Valor) const;

    // The connection string as it may be shown or logged: the password masked.
    static QString sinPassword(const QString& connString);

    // Every statement as sent to the database, in order, while logging is on (tests, diagnostics).
    bool gRegistrarSentencias = false;
    QStringList gSentencias;

private:
    DB_Dll() = default;

    Connection& conexion();  // gCnn, created on first use
    void registrar(const QString& sentencia);

    void ArmarConexion();
    void PideParametros();
    int FalloConexion(const AppError& error);

    // The script runner of Oracle connections: one statement per call, transactions
    // on the connection; Script keeps what was not run.
    void EjecutaScript(QString& Script, long& RecordsAffected);
    static QString BorrarSentenciaNoSoportada(QString& Sentencia);

    QString gLogErr;
};
