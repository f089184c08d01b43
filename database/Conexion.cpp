// Opening the connection: the connection string of each platform, the access dialog
// and the dialogue that offers to try again.
#include "DB_Dll.h"
#include "Pasos.h"
#include "Prompts.h"
#include "Utiles.h"

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin)
{
    Pasos paso([this](const AppError& e) { return FalloConexion(e); });
    // The flag starts true, so it ends false only when the access dialog is cancelled or the user
    // refuses a retry.
    gOpenFlag = true;
    if (!paso([&] {
            // A ConnString made only of blanks counts as empty, and the string is then built from
            // the connection members.
            if (QString(ConnString).remove(QLatin1Char(' ')).isEmpty())
                ArmarConexion();
            else
                gConnString = ConnString;
        }))
        return;
    if (PideParametrosSQL) {
        // A cancelled dialog leaves gOpenFlag false, and the open is then given up before anything
        // is connected.
        if (!paso([&] { PideParametros(); }) || !gOpenFlag)
            return;
        if (!paso([&] { ArmarConexion(); }))
            return;
    }
    if (!paso([&] {
            Connection& cn = conexion();
            if (cn.state() != 0)
                cn.close();
            // The cursor location is set before open; an already open connection is closed first
            // so that the new string and location take effect.
            cn.setCursorLocation(static_cast<int>(lCursor));
            cn.open(gConnString);
        }))
        return;
    // Without validation every user counts as administrator, and SS_TSinonimos then leaves the
    // table names unchanged.
    if (ValidaAdmin)
        ValidarAdministrador();
    else
        gEsAdmin = true;
}

void DB_Dll::ValidarAdministrador()
{
    Pasos paso([this](const AppError& e) { return FalloConexion(e); });
    paso([&] {
        // Looks up the user's row by its trimmed name; a missing row gives "", which is not 1, so
        // the user is not an administrator.
        const QVariant valor = DatosTabla(QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"),
                                          QStringLiteral("nombre"), 8, QString(), true);
        gEsAdmin = Utiles::ValorNumerico(valor.toString()) == 1;
    });
}

// The answer decides as for any routine: 4 tries the failed step again, anything else leaves.
int DB_Dll::FalloConexion(const AppError& error)
{
    ErrorCollection& errores = conexion().errors();
    // With no provider error to describe, only the description is shown and the step is abandoned
    // without any offer to retry.
    if (errores.count() == 0) {
        Prompts::MsgBox(sinPassword(error.description));
        return Vb::Abort;
    }
    const ErrorItem& e = errores.item(0);
    const QString texto = QStringLiteral(" Estado de Sql: ") + e.sqlState + QLatin1Char('\r') +
                          QStringLiteral("Numero de Error: ") + QString::number(e.number) + QLatin1Char('\r') +
                          QStringLiteral("Descripcion: ") + sinPassword(e.description) + QLatin1Char('\r') +
                          QStringLiteral("Codigo Nativo: ") + QString::number(e.nativeError) + QLatin1Char('\r') +
                          QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
    if (Prompts::MsgBox(texto, Vb::YesNo | Vb::Critical, QStringLiteral(" Error de Conexion a Base de Datos")) != Vb::Yes) {
        gOpenFlag = false;
        return Vb::Abort;
    }
    // The errors are cleared so that the next failure shows its own first error and not this one.
    errores.clear();
    PideParametros();
    // Cancelling the access dialog here abandons the step, just as answering No does.
    if (!gOpenFlag)
        return Vb::Abort;
    ArmarConexion();
    return Vb::Retry;
}

void DB_Dll::ArmarConexion()
{
    // A '#' anywhere in the server name selects the Oracle string; anything else builds the SQL
    // Server one with gExtended appended.
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName + QStringLiteral(";User Id=") +
                      gUsuario + QStringLiteral(";Password=") + gUserPassWord + QStringLiteral(";");
    } else {
        gConnString = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=") +
                      gServidor + QStringLiteral(";") + QStringLiteral("Database =") + gDBName + QStringLiteral(";") +
                      QStringLiteral("UId=") + gUsuario + QStringLiteral(";") + QStringLiteral("Pwd=") + gUserPassWord +
                      QStringLiteral(";") + gExtended;
    }
}

void DB_Dll::PideParametros()
{
    DatosAcceso datos{gDBName, gServidor, gUsuario, gUserPassWord, 0};
    // An unset dialog is treated the same as a cancelled one.
    if (!dialogoAcceso || !dialogoAcceso(datos)) {
        gOpenFlag = false;
        return;
    }
    gOpenFlag = true;
    gDBName = datos.dbName;
    gServidor = datos.servidor;
    gUsuario = datos.usuario;
    gUserPassWord = datos.password;
    // A platform above 0 prefixes '#' unless one is already present, so ArmarConexion then builds
    // the Oracle string.
    if (datos.plataforma > 0 && !gServidor.contains(QLatin1Char('#')))
        gServidor.prepend(QLatin1Char('#'));
}
