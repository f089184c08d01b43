#pragma once
// A batch of work tried ahead through libpq's pipeline inside a transaction
// (Connection::abrirLote): the statements waiting to be sent, each with the answer it is
// assumed to get, and the rows the batch wrote with the values it gave them. A read of a
// row the batch wrote is answered here, as the row must now be, and the same read is
// queued in its place to check it: any answer that differs from what was assumed undoes
// the batch, which then runs one statement at a time.
#include "TuberiaPg.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

class LotePg {
public:
    using Valores = QList<QPair<QString, QVariant>>;  // column, value written
    struct Diferida {
        QByteArray texto;
        int filas = -1;                      // the rows it must touch (-1: any)
        std::optional<RespuestaPg> prevista;  // a read: the answer given in its place
        bool cumplida(const RespuestaPg& real) const;
    };

    // Queues a statement. fila: the row a write by key touches (empty for what writes no
    // row), valores: what it sets there.
    void diferir(const QByteArray& texto, int filas, const QString& fila = QString(), const Valores& valores = {});
    // Whether the batch wrote the row after the answer was read.
    bool escritaDespues(const QString& fila, const RespuestaPg& respuesta) const
    {
        return m_escritas.value(fila).orden >= respuesta.escriturasVistas();
    }
    bool escrito() const { return !m_escritas.isEmpty(); }
    int escrituras() const { return m_orden; }
    // respuesta: an answer read before the batch wrote some of its rows (their index and
    // fila); those rows get the values written since, and the read is queued to check
    // it. False, with nothing changed, when a value written has no column in the answer.
    bool prever(const QByteArray& texto, RespuestaPg& respuesta, const QList<QPair<int, QString>>& escritas);
    // The queue, taken out to be sent.
    std::vector<Diferida> tomar();
    bool vacio() const { return m_cola.empty(); }

    bool fallido = false;  // something queued already failed: the batch cannot stand

private:
    struct Escrita {
        int orden = -1;   // the write's place among the batch's writes
        Valores valores;  // every column the batch set in the row, the latest value
    };
    std::vector<Diferida> m_cola;
    QHash<QString, Escrita> m_escritas;
    int m_orden = 0;
};
