/*
 * Sends ahead the reads for the vouchers from the current row up to kLote rows further, so that
 * the walk later finds their answers ready. A new batch is built only when the walk reaches
 * m_hasta, where the previous batch ended. Calling this before every row therefore sends each
 * row's statements once.
 */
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

void AnticipoPendientes::antesDeFila(Recordset& comprobantes)
{
    DB_Dll& db = DB_Dll::instance();
    const qsizetype actual = comprobantes.fila();
    // Returns when the row is invalid, when it is inside the batch already sent, or when the
    // connection cannot read ahead. With 450 rows: row 0 sends rows 0 to 199, rows 1 to 199 return
    // here, row 200 sends 200 to 399, and row 400 sends 400 to 449.
    if (actual < 0 || actual < m_hasta || !db.AnticipaLecturas())
        return;
    const int vendedorCol = m_pasada == Pasada::Entregados ? -1 : comprobantes.indice(QStringLiteral("IdVendedor"));
    const int tcCol = comprobantes.indice(QStringLiteral("Tc"));
    const int idCol = comprobantes.indice(QStringLiteral("IdComprobante"));
    const bool generando = m_pasada == Pasada::Generacion;
    const int cuentaCol = generando ? comprobantes.indice(QStringLiteral("Cuenta")) : -1;
    const auto texto = [&](qsizetype fila, int col) { return Utiles::SinNuloTexto(comprobantes.valorEnFila(fila, col)); };

    QStringList sentencias;
    const qsizetype hasta = qMin<qsizetype>(actual + kLote, comprobantes.recordCount());
    for (qsizetype f = actual; f < hasta; ++f) {
        const QString tc = texto(f, tcCol);
        const QString id = texto(f, idCol);
        const QString bultos = db.SentenciaEnviada(Comprobante::SentenciaBultos(), {tc, id});
        if (m_pasada == Pasada::Entregados) {
            sentencias << bultos;
            continue;
        }
        QString clave;
        const QString sentenciaCfg
            = ModGlobal::SentenciaCfg(IntercambioArchivos::ClaveCarpeta(texto(f, vendedorCol).trimmed()), clave);
        const QString cfg = db.SentenciaEnviada(sentenciaCfg, {clave});
        // Per row, the order is the folder setting, then the packages, then the key and the lines;
        // the queued answers follow this order.
        sentencias << cfg << bultos;
        if (generando)
            sentencias << db.SentenciaEnviada(IntercambioEscritor::SentenciaClave(texto(f, cuentaCol)))
                       << db.SentenciaEnviada(IntercambioEscritor::SentenciaDetalle(), {tc, id});
    }
    m_hasta = hasta;
    db.AnticiparLecturas(sentencias);
}
