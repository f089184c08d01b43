#pragma once
// The statements of one pass share one transaction on SQLite: one lock and one snapshot
// for the whole pass instead of one per statement, and, for writes, one sync to the disk
// instead of one per row. On the other engines each statement keeps its own, as before
// (a failed statement there would spoil the rest of an open transaction).
class Connection;

class TransaccionPasada {
public:
    TransaccionPasada();
    ~TransaccionPasada();  // ends the transaction, keeping what it did
    TransaccionPasada(const TransaccionPasada&) = delete;
    TransaccionPasada& operator=(const TransaccionPasada&) = delete;

    // Makes what was done so far durable; the pass goes on in a new transaction.
    void confirmar();
    // Makes what was done so far durable and ends the transaction.
    void terminar();

private:
    void empezar();
    Connection* m_conexion = nullptr;  // null: the engine keeps one transaction per statement
    bool m_abierta = false;
};
