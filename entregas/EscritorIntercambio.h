#pragma once
// Writes the handhelds' exchange files during one generation run of the voucher query.
// The query hands it every pending voucher, seller by seller in the order of the
// pending statement; at the end of a complete run it calls cerrar(), and however the run
// ends (complete, a confirmed cancel, the error dialog's Abort) abandonar() last.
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
    // Every voucher was handed in: the last folder's files are put in place.
    virtual void cerrar() = 0;
    // The run ends: what is still not in place was not completed and is dropped.
    virtual void abandonar() {}
};
