/*
 * Reads the sales voucher types of V_TA_CPTE into Entrada values. The pro-forma type "FP" is
 * skipped unless ModGlobal::UsaFacturaProforma is set. Each type is marked as chosen when its code
 * occurs in the stored QUVA_TC setting.
 */
#include "TiposComprobante.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Utiles.h"

namespace TiposComprobante {
QList<Entrada> Leer()
{
    const QString guardada = ModGlobal::Cfg(QStringLiteral("QUVA_TC"));
    DB_Dll& db = DB_Dll::instance();
    Recordset tipos;
    QString sql = QStringLiteral("SELECT * ") + QStringLiteral("FROM V_TA_CPTE WHERE V_TA_CPTE.SISTEMA = 'VENTAS' ");
    db.AbrirRecordset(sql, tipos, nullptr, 0, 1, -1, true);
    QList<Entrada> entradas;
    // Both bof and eof being true means an empty result, so the loop is skipped.
    if (!(tipos.bof() && tipos.eof())) {
        for (tipos.moveFirst(); !tipos.eof(); tipos.moveNext()) {
            const QString codigoTal = Utiles::SinNuloTexto(tipos.value(QStringLiteral("CODIGO")));
            const QString codigo = codigoTal.trimmed();
            // The pro-forma invoice is offered only where the business uses it.
            if (codigo.compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0 && !ModGlobal::UsaFacturaProforma)
                continue;
            // texto keeps the code as stored, while codigo is trimmed. elegida tests the code as a
            // substring of the whole stored text, ignoring case.
            entradas.append({Utiles::SinNuloTexto(tipos.value(QStringLiteral("Descripcion"))) + QStringLiteral(" /    ")
                                 + codigoTal,
                             codigo, guardada.contains(codigo, Qt::CaseInsensitive)});
        }
    }
    // Closed in every case, including an empty result.
    db.CierraRecordset(tipos);
    return entradas;
}
}  // namespace TiposComprobante
