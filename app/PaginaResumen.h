#pragma once
// The summary page at the start of the pending deliveries report: the pending work per
// seller as a table, the amount per seller as bars, and the vouchers per seller stacked
// by the days they have waited.
#include "ResumenPendientes.h"

class QPainter;
class QRectF;

namespace PaginaResumen {
inline QString Titulo() { return QStringLiteral("Resumen de Comprobantes Pendientes"); }

// Paints the page on the area given; hoy: the day the waiting was counted to.
void dibujar(QPainter& p, const QRectF& area, const ResumenPendientes& resumen, const QDate& hoy);
}  // namespace PaginaResumen
