#pragma once
// Writes the handhelds' exchange files during one generation run of the voucher query.
// The query hands it every pending voucher, seller by seller in the order of the
// pending statement, and closes it once: at the end of the run, after a confirmed
// cancel and after the error dialog ended the run.
#include <QString>

class Recordset;

class EscritorIntercambio {
public:
    virtual ~EscritorIntercambio() = default;
    // row: the voucher's row of the voucher view; vendedor: its trimmed seller code;
    // bultos: its packages; nombreDetalle: the seller's detail file name
    // (FrmQUVA::NombreArchivoDet). A failure is reported by the query's error dialog.
    virtual void escribir(Recordset& row, const QString& vendedor, long bultos,
                          const QString& nombreDetalle) = 0;
    // Closes the customers file still open, if any.
    virtual void cerrar() = 0;
};
