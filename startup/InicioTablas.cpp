// The tables the program reads, looked for once at the start: a database without them
// (an empty file, another program's database) is said so in one message, instead of one
// failed statement after another.
#include "ModGlobal.h"
#include "Connection.h"
#include "DB_Dll.h"
#include "Prompts.h"
#include "Recordset.h"
#include <QDir>
#include <QFileInfo>

namespace ModGlobal {
namespace {
const QStringList& tablasDelSistema()
{
    static const QStringList tablas{
        QStringLiteral("TA_CONFIGURACION"), QStringLiteral("ta_usuarios"),      QStringLiteral("CONTROL_ACCESO"),
        QStringLiteral("V_TA_CPTE"),        QStringLiteral("v_ta_vendedores"),  QStringLiteral("V_MV_CPTE"),
        QStringLiteral("V_mv_CpteInsumos"), QStringLiteral("MA_CUENTASADIC"),
    };
    return tablas;
}

// What was opened, in the user's words: the file, or the database and its server.
QString baseAbierta(const DB_Dll& db)
{
    switch (db.gCnn->engine()) {
    case Engine::SQLite:
        return QStringLiteral("el archivo ") + QDir::toNativeSeparators(QFileInfo(db.gDBName).absoluteFilePath());
    case Engine::Oracle:
        return QStringLiteral("el origen de datos Oracle ") + db.gDBName;
    default:
        return QStringLiteral("la base de datos ") + db.gDBName + QStringLiteral(" del servidor ") + db.gServidor;
    }
}
}  // namespace

QStringList TablasFaltantes()
{
    DB_Dll& db = DB_Dll::instance();
    QStringList faltan;
    for (const QString& tabla : tablasDelSistema()) {
        // Asked of the connection itself: a missing table is an answer here, not an error dialog.
        try {
            Recordset rs;
            rs.open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), *db.gCnn);
            rs.close();
        } catch (const AppError&) {
            faltan << tabla;
        }
    }
    return faltan;
}

bool TablasPresentes()
{
    const QStringList faltan = TablasFaltantes();
    if (faltan.isEmpty())
        return true;
    DB_Dll& db = DB_Dll::instance();
    Prompts::MsgBox(QStringLiteral("La base de datos abierta no tiene las tablas que lee el sistema.\r\n\r\n"
                                   "Se abrió %1.\r\nFaltan: %2.\r\n\r\n"
                                   "Verifique que los parámetros @Server y @DbName (o los datos de acceso) indiquen "
                                   "la base de datos de ventas y vuelva a iniciar el sistema.")
                        .arg(baseAbierta(db), faltan.join(QStringLiteral(", "))),
                    Vb::OKOnly | Vb::Critical, QStringLiteral("Aviso al Operador"));
    return false;
}
}  // namespace ModGlobal
