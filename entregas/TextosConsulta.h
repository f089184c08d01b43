#pragma once
// The captions of what a voucher query shows, shared by the window and the batch output.
#include <QString>
#include <QStringList>

namespace TextosConsulta {
inline QString Pendientes() { return QStringLiteral("Comprobantes Pendientes"); }
inline QString Entregados() { return QStringLiteral("Comprobantes Entregados"); }
inline QString Totales() { return QStringLiteral("Totales Pendientes:"); }
// The captions of the totals, in the order of TotalesConsulta::textos().
inline QStringList TitulosTotales()
{
    return {QStringLiteral("Comprobantes"), QStringLiteral("Bultos:"), QStringLiteral("Kilos"),
            QStringLiteral("Mts. Cubicos"), QStringLiteral("Importe")};
}
}  // namespace TextosConsulta
