/*
 * Parses a report's sort list into keys and compares two rows key by key. vincular resolves each
 * key's field to a source column index, and anteponer adds the grouping key in front. comparar
 * stops at the first key that tells the rows apart.
 */
#include "ReporteOrden.h"
#include "Formula.h"
#include "FormulaValor.h"
#include "ReporteErrores.h"
#include "VbText.h"

namespace {
AppError errorOrden(const QString& entrada, const QString& problema)
{
    return AppError(ErrReporte::Formula,
                    QStringLiteral("Orden del reporte \"%1\": %2.").arg(entrada, problema), ErrReporte::fuente());
}
}  // namespace

ReporteOrden::ReporteOrden(const QStringList& lista)
{
    for (const QString& entrada : lista) {
        const QString t = entrada.trimmed();
        if (t.isEmpty())
            continue;
        Clave c;
        if (t.startsWith(QLatin1Char('+')))
            c.descendente = false;
        else if (t.startsWith(QLatin1Char('-')))
            c.descendente = true;
        else
            throw errorOrden(entrada, QStringLiteral("debe empezar con + (ascendente) o - (descendente)"));
        // Example: "-  {Ventas.Fecha}" is a falling key on Ventas.Fecha. "+ {}" is rejected
        // because the braced text is shorter than three characters.
        const QString campo = t.mid(1).trimmed();
        if (!campo.startsWith(QLatin1Char('{')) || !campo.endsWith(QLatin1Char('}')) || campo.size() < 3)
            throw errorOrden(entrada, QStringLiteral("el campo debe escribirse {Vista.Columna}"));
        c.campo = campo.mid(1, campo.size() - 2).trimmed();
        m_claves.append(c);
    }
}

void ReporteOrden::vincular(const QString& vista, const QStringList& columnas)
{
    for (Clave& c : m_claves) {
        QString problema;
        c.columna = Formula::columnaDe(c.campo, vista, columnas, problema);
        if (c.columna < 0)
            throw errorOrden(QStringLiteral("{%1}").arg(c.campo), problema);
    }
}

// The key added here has no field, and vincular re-resolves every key from its field, so anteponer
// belongs after vincular.
void ReporteOrden::anteponer(int columna)
{
    Clave c;
    c.columna = columna;
    m_claves.prepend(c);
}

int ReporteOrden::comparar(const QList<QVariant>& a, const QList<QVariant>& b) const
{
    for (const Clave& c : m_claves) {
        // A column index past the row's end gives an invalid QVariant through QList::value.
        const FormulaValor x = FormulaValor::desdeColumna(a.value(c.columna));
        const FormulaValor y = FormulaValor::desdeColumna(b.value(c.columna));
        int r = 0;
        switch (FormulaValor::comparar(x, y)) {
        case FormulaValor::Orden::Menor: r = -1; break;
        case FormulaValor::Orden::Mayor: r = 1; break;
        case FormulaValor::Orden::Igual: r = 0; break;
        // A null sorts before any value, so rising lists put nulls first and falling lists put
        // them last.
        case FormulaValor::Orden::Nulo: r = x.esNulo() ? (y.esNulo() ? 0 : -1) : 1; break;
        case FormulaValor::Orden::Incomparable:
            // Values that cannot be compared are compared as texts, without regard to case.
            r = VbText::str(a.value(c.columna)).compare(VbText::str(b.value(c.columna)), Qt::CaseInsensitive);
            break;
        }
        if (r != 0)
            return c.descendente ? -r : r;
    }
    return 0;
}
