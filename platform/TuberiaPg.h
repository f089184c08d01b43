#pragma once
// PostgreSQL through libpq: statements sent one after another in libpq's pipeline mode,
// all of them before the first answer is awaited, so that a batch of many statements
// waits for the server about once instead of once per statement. Each statement is its
// own sync point: one that fails spoils none of the others.
// Answers read as Qt's PostgreSQL driver reads a forward-only result (the same column
// types, values and error texts), so that a result set cannot tell them apart.
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>
#include <vector>

class RespuestaPg {
public:
    bool ok() const { return !m_error.isValid(); }
    // What a result set reads of it, as of a forward-only QSqlQuery.
    QSqlRecord record() const { return m_record; }
    bool isSelect() const { return m_select; }
    bool next();
    QVariant value(int i) const { return m_valores.at(static_cast<size_t>(m_fila) * m_record.count() + i); }
    QSqlError lastError() const { return m_error; }
    int numRowsAffected() const { return m_afectadas; }
    // Inside a batch of libpq's pipeline: how many of the batch's writes had been sent
    // when this was read (what it cannot have seen is newer).
    int escriturasVistas() const { return m_escrituras; }
    void setEscriturasVistas(int n) { m_escrituras = n; }
    // Any row, without moving the reading.
    int filas() const { return m_filas; }
    QVariant valorEn(int fila, int i) const { return m_valores.at(static_cast<size_t>(fila) * m_record.count() + i); }
    void ponerValor(int fila, int i, const QVariant& v) { m_valores.at(static_cast<size_t>(fila) * m_record.count() + i) = v; }
    // An answer that only says why the statement could not be run (a lost connection).
    static RespuestaPg fallida(const QSqlError& error);
    // The answer a write queued in a batch is assumed to get: success, touching filas rows.
    static RespuestaPg supuesta(int filas);

private:
    friend class TuberiaPg;
    QSqlRecord m_record;
    bool m_select = false;
    QSqlError m_error;
    std::vector<QVariant> m_valores;  // row after row
    int m_filas = 0;
    int m_fila = -1;
    int m_afectadas = -1;
    int m_escrituras = 0;
};

class TuberiaPg {
public:
    // handle: the PGconn* of an open QPSQL connection with no statement running.
    explicit TuberiaPg(void* handle) : m_conexion(handle) {}
    // Sends the statements (UTF-8 texts, one statement each) and reads every answer;
    // answers[i] answers sentencias[i]. False, with no answers, when the connection
    // failed on the way: the statements are then to be run again one by one, where the
    // failure is reported as for any statement.
    bool enviar(const std::vector<QByteArray>& sentencias, std::vector<RespuestaPg>& respuestas);
    // Why the last enviar() failed, as the driver words a lost connection.
    QSqlError error() const;

private:
    bool vaciarSalida();
    void* m_conexion;
};
