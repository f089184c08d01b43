#pragma once
// ruvanto consultar [--formato texto|csv|json] [--resumen] [filters] [@-parameters]
// Runs the voucher query of the window with those filters. As text (the default) it prints
// "Comprobantes Pendientes", the pending rows, "Comprobantes Entregados", the delivered rows
// (each row its eleven cells as the list shows them, tab-separated, in the order the window
// shows them) and the totals row "Totales Pendientes:" with each caption and its value,
// tab-separated. As CSV: one header row and a record per voucher, its list in the first
// field ("pendiente", "entregado"), then one record "totales". As JSON: one object with
// "pendientes", "entregados" (arrays of vouchers) and "totales". --resumen prints instead
// the pending work per seller (ResumenPendientes) in the chosen form. The rows are not held
// in memory: a query of any size runs in the same space. Nothing is printed unless the query
// reached its end; a query ended by an error, or an output that cannot be written, is a
// message on err and status 1.
#include <QStringList>

class QTextStream;

namespace ComandoConsultar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoConsultar
