#include "ResumenPendientes.h"
#include <cmath>
#include <limits>

namespace {
constexpr double Escala = 10000.0;
}

ResumenPendientes::ResumenPendientes(const QDate& hoy) : m_hoy(hoy) {}

int ResumenPendientes::banda(qint64 dias)
{
    if (dias <= 1)
        return 0;
    if (dias <= 3)
        return 1;
    if (dias <= 7)
        return 2;
    return 3;
}

QStringList ResumenPendientes::titulosBandas()
{
    return {QStringLiteral("0-1 días"), QStringLiteral("2-3 días"), QStringLiteral("4-7 días"),
            QStringLiteral("Más de 7 días")};
}

void ResumenPendientes::agregar(const FilaComprobante& fila)
{
    bool esNumero = false;
    const long long numero = fila.vendedor.toLongLong(&esNumero);
    Suma& s = m_vendedores[{esNumero ? numero : std::numeric_limits<long long>::max(), fila.vendedor}];
    ++s.comprobantes;
    s.bultos += fila.bultos;
    s.kilos += std::llround(fila.kilos * Escala);
    s.importe += std::llround(fila.importe * Escala);
    // A voucher without a valid date has no wait to count: it is in no band.
    if (fila.fecha.isValid())
        ++s.bandas[banda(fila.fecha.daysTo(m_hoy))];
}

ResumenPendientes::Linea ResumenPendientes::linea(const QString& vendedor, const Suma& s)
{
    Linea l;
    l.vendedor = vendedor;
    l.comprobantes = s.comprobantes;
    l.bultos = s.bultos;
    l.kilos = s.kilos / Escala;
    l.importe = s.importe / Escala;
    l.bandas = s.bandas;
    return l;
}

void ResumenPendientes::sumar(Suma& a, const Suma& b)
{
    a.comprobantes += b.comprobantes;
    a.bultos += b.bultos;
    a.kilos += b.kilos;
    a.importe += b.importe;
    for (int i = 0; i < Bandas; ++i)
        a.bandas[i] += b.bandas[i];
}

QList<ResumenPendientes::Linea> ResumenPendientes::vendedores() const
{
    QList<Linea> lineas;
    for (const auto& [clave, suma] : m_vendedores)
        lineas.append(linea(clave.second, suma));
    return lineas;
}

ResumenPendientes::Linea ResumenPendientes::total() const
{
    Suma t;
    for (const auto& entrada : m_vendedores)
        sumar(t, entrada.second);
    return linea(QString(), t);
}
