#pragma once
// ruvanto consultar [filters] [@-parameters]
// Runs the voucher query of the window with those filters and prints "Comprobantes
// Pendientes", the pending rows, "Comprobantes Entregados", the delivered rows (each row
// its eleven cells as the list shows them, tab-separated, in the order the window shows
// them) and the totals row "Totales Pendientes:" with each caption and its value,
// tab-separated. The rows are not held in memory: a query of any size runs in the same
// space.
#include <QStringList>

class QTextStream;

namespace ComandoConsultar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoConsultar
