#pragma once
// The reads a walk over the pending vouchers makes for each voucher (its seller's folder
// setting, its packages; generating, also its customer's key and its lines), sent to the
// server ahead for the next vouchers at once, where the connection can (PostgreSQL
// through libpq): a batch waits for the server once instead of once per statement. The
// statements, their order and the answer to each failure stay as they are: each one is
// still opened, traced and reported where the walk opens it; only its answer is ready.
#include <QtGlobal>

class Recordset;

class AnticipoPendientes {
public:
    explicit AnticipoPendientes(bool generando) : m_generando(generando) {}
    // Before the work of the current row of the pending vouchers' result set.
    void antesDeFila(Recordset& pendientes);

private:
    bool m_generando;
    qsizetype m_hasta = -1;  // rows up to here (not included) were sent ahead
};
