/*
 * Accumulates the pending vouchers per seller and in one total, fed through pendiente() as a
 * DestinoConsulta. agregar builds the seller's sort key and the band of the wait, then adds the
 * row through sumar into copies of both sums. It stores them only once both succeed. vendedores()
 * and total() turn each Suma into a Linea of plain doubles.
 */
#include "ResumenPendientes.h"
#include <limits>

ResumenPendientes::ResumenPendientes(const QDate& hoy) : m_hoy(hoy) {}

// Negative or zero waits fall in band 0. For example, 3 days gives 1, 7 gives 2 and 8 gives 3.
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

// The SumaFija copies take the amounts first. A throw therefore happens before any count or field
// of s has changed.
void ResumenPendientes::sumar(Suma& s, const FilaComprobante& fila, int banda)
{
    const QString rutina = QStringLiteral("Resumen de Pendientes");
    SumaFija kilos = s.kilos;
    kilos.agregar(fila.kilos, rutina);
    SumaFija importe = s.importe;
    importe.agregar(fila.importe, rutina);
    ++s.comprobantes;
    s.bultos += fila.bultos;
    s.kilos = kilos;
    s.importe = importe;
    // A band of -1 (no valid date) still counts the voucher, its packages and its amounts.
    if (banda >= 0)
        ++s.bandas[banda];
}

void ResumenPendientes::agregar(const FilaComprobante& fila)
{
    bool esNumero = false;
    const long long numero = fila.vendedor.toLongLong(&esNumero);
    // Non-numeric codes get the largest key, so they sort after every number. "10" gives (10,"10")
    // and "A" gives (max,"A"). "7" and "007" share the number but stay two sellers, told apart by
    // their text.
    const std::pair<long long, QString> clave{esNumero ? numero : std::numeric_limits<long long>::max(), fila.vendedor};
    // A voucher without a valid date has no wait to count: it is in no band.
    const int enBanda = fila.fecha.isValid() ? banda(fila.fecha.daysTo(m_hoy)) : -1;
    // Both sums are worked out before either is kept: a voucher counts in both or in neither.
    const auto vendedor = m_vendedores.find(clave);
    const bool nuevo = vendedor == m_vendedores.end();
    // A copy: m_vendedores stays untouched until both sums have succeeded.
    Suma delVendedor = nuevo ? Suma() : vendedor->second;
    Suma total = m_total;
    sumar(delVendedor, fila, enBanda);
    sumar(total, fila, enBanda);
    if (nuevo)
        m_vendedores.emplace(clave, delVendedor);
    else
        vendedor->second = delVendedor;
    m_total = total;
}

ResumenPendientes::Linea ResumenPendientes::linea(const QString& vendedor, const Suma& s)
{
    Linea l;
    l.vendedor = vendedor;
    l.comprobantes = s.comprobantes;
    l.bultos = s.bultos;
    l.kilos = s.kilos.valor();
    l.importe = s.importe.valor();
    l.bandas = s.bandas;
    return l;
}

QList<ResumenPendientes::Linea> ResumenPendientes::vendedores() const
{
    QList<Linea> lineas;
    // std::map iterates in key order, which gives the order by code.
    for (const auto& [clave, suma] : m_vendedores)
        lineas.append(linea(clave.second, suma));
    return lineas;
}

ResumenPendientes::Linea ResumenPendientes::total() const
{
    return linea(QString(), m_total);
}
