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
    std::unique_ptr<Connection> gCnn;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    QString gUserPassWord;
    bool gEsAdmin = false;
    QString gConnString;
    QString gExtended;
    QString gProveedor;
    QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }

    // The access dialog (shown by the start-up's window): fills the four texts and
    // the platform (0 SQL Server, 1 ORACLE); returns true when accepted.
    struct DatosAcceso { QString dbName, servidor, usuario, password; int plataforma = 0; };
    std::function<bool(DatosAcceso&)> dialogoAcceso;

    void OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin);

    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected);
    void AbrirRecordset(QString& SentenciaSQL, Recordset& LRCS, Connection* ConexionActiva = nullptr,
                        int CursorType = 0, int LockType = 1, int Options = -1, bool ConvOracle = true);
    void CierraRecordset(Recordset& LRCS);

    // Buttons < 0: 18 (Abort, Retry, Ignore with the critical icon).
    int TratamientoErrores(const AppError& CodErr, int Botones = -1, const QString& Rutina = QString());
    QString ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QVariant& path) { gLogErr = path.toString(); }

    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       Recordset* LRCS = nullptr, const QVariant& TipoDato = QVariant(),
                       const QString& Condicion = QString());
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo, const QVariant& TipoDato, const QString& Condicion,
                        bool UsaTrim);

    QString SS_TSinonimos(const QString& SQL) const;
    QString ORACLE_Dicc(const QString& Valor) const;

    // The connection string as it may be shown or logged: the password masked.
    static QString sinPassword(const QString& connString);

    // Every statement as sent to the database, in order, while logging is on (tests, diagnostics).
    bool gRegistrarSentencias = false;
    QStringList gSentencias;

private:
    DB_Dll() = default;
    QString gLogErr;
};
