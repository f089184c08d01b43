/*
 * Keeps the batch's queue of deferred statements and, for each row key, the columns the batch set
 * there with the place of its latest write. diferir queues writes and records their values. prever
 * rewrites a read's answer with those values and queues the read with that answer. tomar hands the
 * queue over, and cumplida compares a real answer with what was expected.
 */
#include "LotePg.h"
#include <QSqlRecord>

namespace {
bool mismoValor(const QVariant& a, const QVariant& b)
{
    // Nulls match only each other, and a null is never compared by value.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}
}  // namespace

bool LotePg::Diferida::cumplida(const RespuestaPg& real) const
{
    // A failed statement fails, and so does a row count other than the one required, unless that
    // count is -1.
    if (!real.ok() || (filas >= 0 && real.numRowsAffected() != filas))
        return false;
    if (!prevista)
        return true;
    const int ancho = real.record().count();
    if (prevista->record().count() != ancho || prevista->filas() != real.filas())
        return false;
    for (int f = 0; f < real.filas(); ++f)
        for (int i = 0; i < ancho; ++i)
            if (!mismoValor(prevista->valorEn(f, i), real.valorEn(f, i)))
                return false;
    return true;
}

void LotePg::diferir(const QByteArray& texto, int filas, const QString& fila, const Valores& valores)
{
    m_cola.push_back({texto, filas, std::nullopt});
    if (fila.isEmpty())
        return;
    // The row's entry is made on first write; orden keeps only its latest write, so writes at
    // places 0 and 3 leave 3.
    Escrita& e = m_escritas[fila];
    e.orden = m_orden++;
    for (const auto& v : valores) {
        // Column names match ignoring case: a later value replaces the earlier one, and a new
        // column is appended.
        const auto mismo = std::find_if(e.valores.begin(), e.valores.end(), [&](const auto& w) {
            return w.first.compare(v.first, Qt::CaseInsensitive) == 0;
        });
        if (mismo != e.valores.end())
            mismo->second = v.second;
        else
            e.valores << v;
    }
}

bool LotePg::prever(const QByteArray& texto, RespuestaPg& respuesta, const QList<QPair<int, QString>>& escritas)
{
    // Works on a copy so that an early return leaves the caller's answer as it was.
    RespuestaPg prevista = respuesta;
    const QSqlRecord campos = respuesta.record();
    for (const auto& [fila, clave] : escritas) {
        for (const auto& [columna, valor] : m_escritas.value(clave).valores) {
            const int at = campos.indexOf(columna);
            if (at < 0)
                return false;
            prevista.ponerValor(fila, at, valor);
        }
    }
    // escritaDespues compares later writes with this count: a row written at a place at or past it
    // is newer than the answer.
    prevista.setEscriturasVistas(m_orden);
    respuesta = prevista;
    m_cola.push_back({texto, -1, std::move(prevista)});
    return true;
}

std::vector<LotePg::Diferida> LotePg::tomar()
{
    std::vector<Diferida> cola;
    // Swapping leaves the batch's queue empty for the next round.
    cola.swap(m_cola);
    return cola;
}
