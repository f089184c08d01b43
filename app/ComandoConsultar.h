#pragma once
// ruvanto consultar [filters] [@-parameters]
// Runs the voucher query of the window with the filters set in its fields and prints
// "Comprobantes Pendientes", the pending rows, "Comprobantes Entregados", the delivered
// rows (each row its eleven cells as the list shows them, tab-separated) and the totals
// row "Totales Pendientes:" with each caption and its value, tab-separated.
#include <QStringList>

class FrmQUVA;
class QTextStream;

namespace ComandoConsultar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
// The lists and totals of the window as the command prints them.
void imprimir(const FrmQUVA& ventana, QTextStream& out);
}  // namespace ComandoConsultar
