#pragma once
// How a report shows a column's values: texts without trailing blanks (codes
// without their alignment blanks), dates as dd/mm/yyyy, numbers with the column's
// decimals and the system's separators.
#include "ReporteDefinicion.h"
#include <QString>
#include <QVariant>

namespace ReporteFormato {
QString celda(const ReporteDefinicion::Columna& columna, const QVariant& valor);
QString numero(const ReporteDefinicion::Columna& columna, double valor);
}
