#pragma once
// The reads a walk over the vouchers makes for each voucher (pending: its seller's folder
// setting and its packages, and generating also its customer's key and its lines;
// delivered: its packages), sent to the
// server ahead for the next vouchers at once, where the connection can (PostgreSQL
// through libpq): a batch waits for the server once instead of once per statement. The
// statements, their order and the answer to each failure stay as they are: each one is
// still opened, traced and reported where the walk opens it; only its answer is ready.
#include <QtGlobal>

class Recordset;

class AnticipoPendientes {
public:
    enum class Pasada { Pendientes, Generacion, Entregados };
    explicit AnticipoPendientes(Pasada pasada) : m_pasada(pasada) {}
    // Before the work of the current row of the pass's result set.
    void antesDeFila(Recordset& comprobantes);

private:
    Pasada m_pasada;
    qsizetype m_hasta = -1;  // rows up to here (not included) were sent ahead
};
