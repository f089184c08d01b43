#pragma once
// The statements of one pass share one transaction on SQLite: one lock and one snapshot
// for the whole pass instead of one per statement, and, for writes, one sync to the disk
// instead of one per row. On the other engines each statement keeps its own, as before
// (a failed statement there would spoil the rest of an open transaction).
// The results import is the exception: its writes are one transaction on every engine
// (Alcance::Importacion), so that a run killed or cut from its server leaves all of them
// or none; it marks a point before each record and goes back to it when a statement
// fails, so that a failure spoils only that record.
class Connection;

class TransaccionPasada {
public:
    enum class Alcance { Pasada, Importacion };
    explicit TransaccionPasada(Alcance alcance = Alcance::Pasada);
    ~TransaccionPasada();  // ends the transaction, keeping what it did
    TransaccionPasada(const TransaccionPasada&) = delete;
    TransaccionPasada& operator=(const TransaccionPasada&) = delete;

    // Makes what was done so far durable; the pass goes on in a new transaction.
    void confirmar();
    // Makes what was done so far durable and ends the transaction.
    void terminar();
    // True when the engine ended the transaction itself (a full disk on SQLite): what it
    // held is lost and nothing is committed; the next confirmar() starts a new one.
    bool deshecha();
    // The point a failed record goes back to (only where a failure spoils the transaction).
    void marcar();
    // True when it went back (what was written since the mark is undone).
    bool volverAMarca();
    // The record marked is done: a failure before the next mark goes back to nothing.
    void soltarMarca() { m_marcada = false; }

private:
    void empezar();
    Connection* m_conexion = nullptr;  // null: the engine keeps one transaction per statement
    Alcance m_alcance = Alcance::Pasada;
    bool m_abierta = false;
    bool m_marcada = false;
    bool m_sinConfirmar = false;  // committed, but the server has not answered since
};
