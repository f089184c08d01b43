#pragma once
// The selection formula of a filter list (MotorReportes::ArmarFormula). Each entry
// with a bound becomes one condition on its field, the conditions joined by "and":
//   both bounds       ({F} in A to B)
//   only the from     ({F} >= A)
//   only the to       ({F} <= B)
// Bounds are written by the entry's type: dates (7, 133, 135) typed dd/mm/yyyy as
// Date(yyyy, mm, dd); texts (129 and the other text types) between apostrophes;
// numbers (2 to 6, 14, 16 to 21, 131) as numbers. Entries with both bounds blank
// add nothing, so a list of blank entries gives the empty formula (every row).
#include "ReporteFiltro.h"
#include <QList>
#include <QString>

namespace FormulaFiltros {
// Raises AppError for a bound that is no date or number of its type, an unknown
// type, or a field not written as {View.Column}.
QString armar(const QList<ReporteFiltro>& filtros);
}
