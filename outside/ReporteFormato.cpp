/*
 * Turns one source value into the text a report cell shows, according to the column's format.
 * numero is also used on its own for sums, so cells and subtotals round the same way and use the
 * system locale's separators.
 */
#include "ReporteFormato.h"
#include "VbText.h"
#include <QLocale>
#include <cmath>

namespace ReporteFormato {
QString numero(const ReporteDefinicion::Columna& columna, double valor)
{
    // Entero columns always show no decimals, whatever decimales holds.
    const int decimales = columna.formato == ReporteDefinicion::Columna::Formato::Decimal ? columna.decimales : 0;
    // Avoid "-0" for a sum that rounds to nothing.
    const double escala = std::pow(10.0, decimales);
    // With two decimals, -0.004 gives round(-0.4) = 0, so a plain zero is printed instead of a
    // signed one.
    if (std::round(valor * escala) == 0)
        valor = 0;
    return QLocale::system().toString(valor, 'f', decimales);
}

QString celda(const ReporteDefinicion::Columna& columna, const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (columna.formato) {
    case ReporteDefinicion::Columna::Formato::Texto:
        return VbText::str(valor).trimmed();
    case ReporteDefinicion::Columna::Formato::Fecha: {
        const QDateTime d = valor.typeId() == QMetaType::QString ? VbText::parseDate(valor.toString())
                                                                  : valor.toDateTime();
        return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : VbText::str(valor).trimmed();
    }
    case ReporteDefinicion::Columna::Formato::Entero:
    case ReporteDefinicion::Columna::Formato::Decimal: {
        bool ok = false;
        double n = valor.toDouble(&ok);
        // A text that the generic conversion rejects is read again with the system locale, so a
        // number written with the local separators is still understood.
        if (!ok && valor.typeId() == QMetaType::QString)
            n = QLocale::system().toDouble(valor.toString().trimmed(), &ok);
        return ok ? numero(columna, n) : VbText::str(valor).trimmed();
    }
    }
    return QString();
}
}  // namespace ReporteFormato
