#pragma once
// The pending deliveries report "QUVA_01": the filters as the report engine takes them.
// The window passes what its fields hold; the batch command what its options say. The
// report opens with a summary page of the same pending vouchers (PaginaResumen).
#include <QString>

struct EntradasReporte {
    QString tabla;          // the voucher view
    QString fechaDesde;     // trimmed, as typed
    QString fechaHasta;
    QString vendedorDesde;  // trimmed, as typed
    QString vendedorHasta;
    QString tipos;          // the selected types as the report takes them: " ('FA,RE')" or empty
    QString tiposConsulta;  // the same as the query takes them: " ('FA','RE')" or empty
    QString titulo;         // untrimmed
};

namespace ReportePendientes {
// The title the window offers before the user types one.
inline QString TituloPredeterminado() { return QStringLiteral("Ruvanto"); }

// A failure of any step reaches the caller. False, with no report written, when the query
// of the summary page did not reach its end (its error dialog already answered, or a
// cancel): a report is never written with a summary short of its list.
bool Imprimir(const EntradasReporte& e);
}  // namespace ReportePendientes
