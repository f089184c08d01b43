/*
 * Turns the filter values into SQL text. condicion gathers each non-empty filter into one WHERE
 * clause, quoting values through literal and rewriting dates through fechaSentencia. The two
 * statement builders add that clause to a SELECT, each with its own delivery-date test and
 * ordering. errorFechas is the check to run before building, because condicion passes a date it
 * cannot read through as typed. codigoDeEntrada and FComprobantes turn the ticked type-list
 * entries into the list that tipos holds, or into the form a report takes.
 */
#include "FiltrosConsulta.h"
#include "SqlText.h"
#include "VbText.h"

namespace {
// Appends a condition, joined by " AND " once something is there.
void agregar(QString& w, const QString& condicion)
{
    // With w empty the condition only gets a leading blank, so whichever filter comes first starts
    // the clause without an AND: with only fechaHasta set, w is " " followed by the FECHA
    // condition.
    w += (w.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + condicion;
}

// Builds a single-quoted SQL literal; the value goes through SqlText::quote before the quotes are
// put around it.
QString literal(const QString& valor)
{
    return QLatin1Char('\'') + SqlText::quote(valor) + QLatin1Char('\'');
}
}  // namespace

QString FiltrosConsulta::errorFechas() const
{
    // A text that is no date would reach the statement as typed and be compared as
    // text: nothing, or the wrong vouchers, would be selected without a word.
    const std::pair<QString, const QString*> fechas[] = {{QStringLiteral("Fecha Desde"), &fechaDesde},
                                                          {QStringLiteral("Fecha Hasta"), &fechaHasta}};
    // Fecha Desde is checked before Fecha Hasta, so when both are wrong only Fecha Desde is named.
    for (const auto& [campo, valor] : fechas) {
        if (!valor->isEmpty() && !VbText::isDate(*valor))
            return QStringLiteral("\"") + *valor + QStringLiteral("\" no es una fecha válida en \"") + campo
                + QStringLiteral("\": escríbala día/mes/año, por ejemplo 01/03/2004.");
    }
    return QString();
}

QString FiltrosConsulta::fechaSentencia(const QString& texto)
{
    // A text that parseDate cannot read comes back exactly as typed, which is why errorFechas has
    // to reject it first.
    const QDateTime fecha = VbText::parseDate(texto);
    if (!fecha.isValid())
        return texto;
    // A date at midnight loses its time part and keeps only dd/MM/yyyy; any other time is written
    // out to the second, as in 01/03/2004 14:30:00.
    return fecha.time() == QTime(0, 0) ? fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                       : fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString FiltrosConsulta::condicion() const
{
    QString w;
    // clienteDesde is always the first condition, so it is assigned directly; every later filter
    // goes through agregar.
    if (!clienteDesde.isEmpty())
        w = QStringLiteral(" CUENTA >= ") + literal(clienteDesde) + QLatin1Char(' ');
    if (!clienteHasta.isEmpty())
        agregar(w, QStringLiteral(" CUENTA <=  ") + literal(clienteHasta) + QLatin1Char(' '));
    if (!fechaDesde.isEmpty())
        agregar(w, QStringLiteral(" FECHA >=  ") + literal(fechaSentencia(fechaDesde)) + QLatin1Char(' '));
    if (!fechaHasta.isEmpty())
        agregar(w, QStringLiteral(" FECHA <=  ") + literal(fechaSentencia(fechaHasta)) + QLatin1Char(' '));
    // The seller filters are tested trimmed but quoted as they stand, so a code made only of
    // blanks sets no filter.
    if (!vendedorDesde.trimmed().isEmpty())
        agregar(w, QStringLiteral(" IDVENDEDOR >=  ") + literal(vendedorDesde) + QLatin1Char(' '));
    if (!vendedorHasta.trimmed().isEmpty())
        agregar(w, QStringLiteral(" IDVENDEDOR <=  ") + literal(vendedorHasta) + QLatin1Char(' '));
    // tipos is not quoted here, because it is already a parenthesised list from
    // FComprobantes(false), for example " ('FA','RE')".
    if (!tipos.trimmed().isEmpty())
        agregar(w, QStringLiteral(" TC in  ") + tipos.trimmed() + QLatin1Char(' '));
    // When no filter is set, w stays empty and an empty string is returned.
    if (!w.trimmed().isEmpty())
        w = QStringLiteral(" WHERE ") + w;
    return w;
}

QString FiltrosConsulta::sentenciaPendientes(const QString& tabla) const
{
    // The pending list is ordered by seller first and then by sufijoOrden(orden); an orden outside
    // 0..3 adds nothing after idvendedor.
    return QStringLiteral("SELECT  *  FROM ") + tabla + condicion()
        + QStringLiteral(" AND (FechaEntrega is null)  order by idvendedor") + sufijoOrden(orden);
}

QString FiltrosConsulta::sentenciaEntregados(const QString& tabla) const
{
    // Delivered vouchers are ordered by seller only; the ordering option is not used here.
    return QStringLiteral("SELECT  *  FROM ") + tabla + condicion()
        + QStringLiteral(" AND (FechaEntrega is not null)  order by idvendedor");
}

QString FiltrosConsulta::sufijoOrden(int opcion)
{
    switch (opcion) {
    case 0: return QStringLiteral(",Fecha,tc,idcomprobante");
    case 1: return QStringLiteral(",tc,idcomprobante,Fecha");
    case 2: return QStringLiteral(",Nombre");
    case 3: return QStringLiteral(",Localidad");
    default: return QString();
    }
}

QString FiltrosConsulta::codigoDeEntrada(const QString& entrada)
{
    // The code is the last four characters of the entry, trimmed: an entry ending in "FA  " gives
    // FA.
    return entrada.right(4).trimmed();
}

QString FiltrosConsulta::FComprobantes(const QStringList& entradasElegidas, bool ParaCrystal)
{
    // In the report form the codes carry no quotes of their own and the whole list gets one pair:
    // FA and RE give " ('FA,RE')" for the report and " ('FA','RE')" for the query.
    const QString q = ParaCrystal ? QString() : QStringLiteral("'");
    QString lista;
    for (const QString& entrada : entradasElegidas) {
        const QString codigo = codigoDeEntrada(entrada);
        lista += (lista.isEmpty() ? QString() : QStringLiteral(",")) + q + codigo + q;
    }
    // An empty selection returns empty, so condicion adds no TC filter.
    if (lista.trimmed().isEmpty())
        return QString();
    return ParaCrystal ? QStringLiteral(" ('") + lista + QStringLiteral("')")
                       : QStringLiteral(" (") + lista + QStringLiteral(")");
}
