/*
 * Holds a selection formula's text and its parse tree. A blank text has no tree and selects every
 * row. The parse runs in the constructor, so a bad formula throws there. vincular then gives each
 * field node its column index; until that is done a field node reads an empty QVariant.
 * seleccionada evaluates the tree on one row.
 */
#include "Formula.h"
#include "FormulaError.h"
#include "FormulaParser.h"
#include <functional>

Formula::Formula(const QString& texto) : m_texto(texto)
{
    if (!texto.trimmed().isEmpty())
        m_raiz = FormulaParser(texto).analizar();
}

Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

// Splits at the last dot, so "a.b.Fecha" names view "a.b". For example, "Pedidos.Fecha" with view
// "pedidos" and columns Id and FECHA gives 1, because both matches ignore case.
int Formula::columnaDe(const QString& campo, const QString& vista, const QStringList& columnas, QString& problema)
{
    const qsizetype punto = campo.lastIndexOf(QLatin1Char('.'));
    if (punto < 0) {
        problema = QStringLiteral("el campo {%1} no dice de qué vista es (se escribe {%2.Columna})").arg(campo, vista);
        return -1;
    }
    const QString suVista = campo.left(punto).trimmed();
    const QString columna = campo.mid(punto + 1).trimmed();
    if (suVista.compare(vista, Qt::CaseInsensitive) != 0) {
        problema = QStringLiteral("el campo {%1} no es de la vista %2 del reporte").arg(campo, vista);
        return -1;
    }
    for (int i = 0; i < columnas.size(); ++i) {
        if (columnas.at(i).compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    }
    problema = QStringLiteral("la vista %1 no tiene la columna %2").arg(vista, columna);
    return -1;
}

void Formula::vincular(const QString& vista, const QStringList& columnas)
{
    if (!m_raiz)
        return;
    // The lambda is held in a std::function so it can call itself. It visits every node, binding
    // each field or raising at the position of the first field that fails.
    const std::function<void(FormulaNodo&)> recorrer = [&](FormulaNodo& n) {
        if (n.clase == FormulaNodo::Clase::Campo) {
            QString problema;
            n.columna = columnaDe(n.campo, vista, columnas, problema);
            if (n.columna < 0)
                throw FormulaError::en(m_texto, n.posicion, problema);
        }
        for (auto& h : n.hijos)
            recorrer(*h);
    };
    recorrer(*m_raiz);
}

bool Formula::seleccionada(const QList<QVariant>& fila) const
{
    if (!m_raiz)
        return true;
    const FormulaValor v = m_raiz->evaluar(fila, m_texto);
    // A Null result, such as a Null field in a comparison, does not select the row.
    if (v.esNulo())
        return false;
    // Reached when the root has no fixed type, for example a formula that is only a field; the
    // parser already refuses literal roots.
    if (v.tipo() != FormulaValor::Tipo::Logico)
        throw FormulaError::en(m_texto, m_raiz->posicion,
                               QStringLiteral("la fórmula da un valor de tipo %1 en lugar de una condición")
                                   .arg(FormulaValor::nombreTipo(v.tipo())));
    return v.comoLogico();
}
