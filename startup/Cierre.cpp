#include "ModGlobal.h"
#include "DB_Dll.h"
#include "PartesVentana.h"
#include "Pasos.h"
#include "Prompts.h"

namespace ModGlobal {
void RegistrarEgreso()
{
    try {
        QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = '")
            + ahora().toString(FormatoFecha + QLatin1Char(' ') + FormatoHora) + QLatin1Char('\'')
            + QStringLiteral(" WHERE EGRESO IS NULL AND ") + QStringLiteral(" ID = ") + QString::number(gIdSesion);
        long filas = 0;
        DB_Dll::instance().EjecutaConsultaSQL(sql, filas);
    } catch (...) {
        Prompts::MsgBox(DB_Dll::sinPassword(Pasos::asAppError(std::current_exception()).description));
    }
}

void FinalizarSistema()
{
    RegistrarEgreso();
    // The utility library's other parts keep no objects; the database object
    // closes its connection as it goes.
    if (DB_Dll::exists())
        DB_Dll::release();
    if (partesVentana().liberarReportes)
        partesVentana().liberarReportes();
}
}  // namespace ModGlobal
