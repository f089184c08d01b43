#include "AnticipoPendientes.h"
#include "Comprobante.h"
#include "DB_Dll.h"
#include "IntercambioArchivos.h"
#include "IntercambioEscritor.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Utiles.h"
#include <QStringList>

namespace {
// Vouchers per batch: a few hundred statements, well inside the buffers of both sides.
constexpr qsizetype kLote = 200;
}  // namespace

void AnticipoPendientes::antesDeFila(Recordset& pendientes)
{
    DB_Dll& db = DB_Dll::instance();
    const qsizetype actual = pendientes.fila();
    if (actual < 0 || actual < m_hasta || !db.AnticipaLecturas())
        return;
    const int vendedorCol = pendientes.indice(QStringLiteral("IdVendedor"));
    const int tcCol = pendientes.indice(QStringLiteral("Tc"));
    const int idCol = pendientes.indice(QStringLiteral("IdComprobante"));
    const int cuentaCol = m_generando ? pendientes.indice(QStringLiteral("Cuenta")) : -1;
    const auto texto = [&](qsizetype fila, int col) { return Utiles::SinNuloTexto(pendientes.valorEnFila(fila, col)); };

    QStringList sentencias;
    const qsizetype hasta = qMin<qsizetype>(actual + kLote, pendientes.recordCount());
    for (qsizetype f = actual; f < hasta; ++f) {
        const QString vendedor = texto(f, vendedorCol).trimmed();
        const QString tc = texto(f, tcCol);
        const QString id = texto(f, idCol);
        QString clave;
        const QString sentenciaCfg = ModGlobal::SentenciaCfg(IntercambioArchivos::ClaveCarpeta(vendedor), clave);
        const QString cfg = db.SentenciaEnviada(sentenciaCfg, {clave});
        sentencias << cfg << db.SentenciaEnviada(Comprobante::SentenciaBultos(), {tc, id});
        if (m_generando)
            sentencias << cfg << db.SentenciaEnviada(IntercambioEscritor::SentenciaClave(texto(f, cuentaCol)))
                       << db.SentenciaEnviada(IntercambioEscritor::SentenciaDetalle(), {tc, id});
    }
    m_hasta = hasta;
    db.AnticiparLecturas(sentencias);
}
