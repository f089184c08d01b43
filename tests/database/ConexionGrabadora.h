#pragma once
// A connection that records what DB_Dll asks of it instead of reaching a database.
// Its connection string is the one given (an Oracle one by default), so that DB_Dll
// takes the path of that platform.
#include "Connection.h"
#include <QStringList>

class ConexionGrabadora : public Connection {
public:
    explicit ConexionGrabadora(
        const QString& cadena = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u;Password=p;"))
    {
        m_connString = cadena;
    }

    // "OPEN <string>", "BEGIN", "COMMIT", "ROLLBACK", "EXEC <statement>", in order.
    QStringList llamadas;
    // A statement containing this text (any case) fails with numeroFallo and this description.
    QString fallarCon;
    long numeroFallo = ErrNum::ErrorsInCommand;
    QString descripcionFallo = QStringLiteral("ORA-00942: table or view does not exist");
    long filasPorSentencia = 1;
    // After a statement that succeeds, these entries are left in the error collection (warnings).
    QList<ErrorItem> avisos;
    // The next opens that fail, each with an entry in the error collection.
    int aperturasFallidas = 0;
    ErrorItem errorApertura{static_cast<long>(ErrNum::E_FAIL), QStringLiteral("Unable to connect: server unreachable"),
                            QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers"), QStringLiteral("08001"), 17};
    bool aperturaSinErrores = false;  // the failure leaves the error collection empty

    void open(const QString& cadena) override
    {
        llamadas << QStringLiteral("OPEN ") + cadena;
        if (aperturasFallidas > 0) {
            --aperturasFallidas;
            errors().clear();
            if (aperturaSinErrores)
                throw AppError(ErrNum::FileNotFound, QStringLiteral("Archivo no encontrado"));
            errors().add(errorApertura);
            throw AppError(errorApertura.number, errorApertura.description, errorApertura.source);
        }
        m_connString = cadena;
        m_abierta = true;
    }
    void close() override { m_abierta = false; }
    int state() const override { return m_abierta ? 1 : 0; }
    void beginTrans() override { llamadas << QStringLiteral("BEGIN"); }
    void commitTrans() override { llamadas << QStringLiteral("COMMIT"); }
    void rollbackTrans() override { llamadas << QStringLiteral("ROLLBACK"); }
    void execute(const QString& sql, long* recordsAffected, int) override
    {
        llamadas << QStringLiteral("EXEC ") + sql;
        if (!fallarCon.isEmpty() && sql.contains(fallarCon, Qt::CaseInsensitive)) {
            errors().clear();
            errors().add(ErrorItem{numeroFallo, descripcionFallo, QStringLiteral("OraOLEDB"), QStringLiteral("42000"), 942});
            throw AppError(numeroFallo, descripcionFallo, QStringLiteral("OraOLEDB"));
        }
        errors().clear();
        for (const ErrorItem& e : avisos)
            errors().add(e);
        if (recordsAffected)
            *recordsAffected = filasPorSentencia;
    }

    // Only the executed statements, without the "EXEC " mark.
    QStringList ejecutadas() const
    {
        QStringList s;
        for (const QString& l : llamadas)
            if (l.startsWith(QLatin1String("EXEC ")))
                s << l.mid(5);
        return s;
    }

private:
    bool m_abierta = true;
};
