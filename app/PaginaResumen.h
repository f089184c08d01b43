#pragma once
// The summary page at the start of the pending deliveries report: the pending work per
// seller as a table, the amount per seller as bars, and the vouchers per seller stacked
// by the days they have waited.
#include "ResumenPendientes.h"

class QPainter;
class QRectF;

namespace PaginaResumen {
inline QString Titulo() { return QStringLiteral("Resumen de Comprobantes Pendientes"); }

// The table's texts: the header, a line per seller, the total line. Formatting an amount
// may fail (a bad setting of the decimals): worked out before the report is written, so
// that such a failure leaves no report behind.
QList<QStringList> tabla(const ResumenPendientes& resumen);

// Paints the page on the area given, with the table's texts from tabla(); hoy: the day the
// waiting was counted to.
void dibujar(QPainter& p, const QRectF& area, const ResumenPendientes& resumen, const QList<QStringList>& filas,
             const QDate& hoy);
}  // namespace PaginaResumen
