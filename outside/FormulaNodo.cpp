/*
 * Evaluates a formula tree on one row using three-valued logic. Inside, results are held as
 * optional<bool>, where nullopt stands for Null, and desdeOpcional turns them back into values.
 * Comparisons go through FormulaValor::comparar: an Incomparable order raises at the operator, and
 * a Nulo order gives Null. The operands of and, or and not must be logical or Null, or the error
 * is raised at that operand's position.
 */
#include "FormulaNodo.h"
#include "FormulaError.h"

namespace {
using Tipo = FormulaValor::Tipo;
using Orden = FormulaValor::Orden;

// Null, true or false from a logical operand; anything else is a fault of the formula.
std::optional<bool> comoLogico(const FormulaValor& v, const FormulaNodo& nodo, const QString& formula)
{
    if (v.esNulo())
        return std::nullopt;
    if (v.tipo() != Tipo::Logico)
        throw FormulaError::en(formula, nodo.posicion,
                               QStringLiteral("se esperaba una condición y se halló un valor de tipo %1")
                                   .arg(FormulaValor::nombreTipo(v.tipo())));
    return v.comoLogico();
}

FormulaValor desdeOpcional(std::optional<bool> v)
{
    return v ? FormulaValor::logico(*v) : FormulaValor();
}

Orden ordenar(const FormulaValor& a, const FormulaValor& b, int posicion, const QString& formula)
{
    const Orden o = FormulaValor::comparar(a, b);
    if (o == Orden::Incomparable)
        throw FormulaError::en(formula, posicion,
                               QStringLiteral("no se puede comparar un valor de tipo %1 (\"%2\") con uno de tipo %3 (\"%4\")")
                                   .arg(FormulaValor::nombreTipo(a.tipo()), a.comoTexto(),
                                        FormulaValor::nombreTipo(b.tipo()), b.comoTexto()));
    return o;
}

// The parser only hands over the six signs =, <>, <, <=, >, >=, so the final line covers ">=". For
// example, Menor with "<=" gives true, and any sign with Nulo gives Null.
std::optional<bool> cumple(Orden o, const QString& signo)
{
    if (o == Orden::Nulo)
        return std::nullopt;
    if (signo == QLatin1String("="))
        return o == Orden::Igual;
    if (signo == QLatin1String("<>"))
        return o != Orden::Igual;
    if (signo == QLatin1String("<"))
        return o == Orden::Menor;
    if (signo == QLatin1String("<="))
        return o != Orden::Mayor;
    if (signo == QLatin1String(">"))
        return o == Orden::Mayor;
    return o != Orden::Menor;  // >=
}
}  // namespace

// The parser uses this to refuse, before any row is read, a literal where a condition is needed. A
// field's type is known only per row, and every operator node gives a condition.
std::optional<FormulaValor::Tipo> FormulaNodo::tipoFijo() const
{
    switch (clase) {
    case Clase::Literal: return valor.tipo();
    case Clase::Campo: return std::nullopt;
    default: return Tipo::Logico;
    }
}

FormulaValor FormulaNodo::evaluar(const QList<QVariant>& fila, const QString& formula) const
{
    switch (clase) {
    case Clase::Literal:
        return valor;
    case Clase::Campo:
        // An unbound (-1) or out-of-range column reads as an empty QVariant.
        return FormulaValor::desdeColumna(columna >= 0 && columna < fila.size() ? fila.at(columna) : QVariant());
    case Clase::Comparacion: {
        const FormulaValor a = hijos[0]->evaluar(fila, formula);
        const FormulaValor b = hijos[1]->evaluar(fila, formula);
        return desdeOpcional(cumple(ordenar(a, b, posicion, formula), signo));
    }
    // False wins over Null. For x = 5 "in 1 to 3", the upper test fails and the result is false. A
    // Null x makes both tests Null, so the result is Null.
    case Clase::Rango: {
        const FormulaValor x = hijos[0]->evaluar(fila, formula);
        const FormulaValor desde = hijos[1]->evaluar(fila, formula);
        const FormulaValor hasta = hijos[2]->evaluar(fila, formula);
        const std::optional<bool> arriba = cumple(ordenar(x, desde, posicion, formula), QStringLiteral(">="));
        const std::optional<bool> abajo = cumple(ordenar(x, hasta, posicion, formula), QStringLiteral("<="));
        if ((arriba && !*arriba) || (abajo && !*abajo))
            return FormulaValor::logico(false);
        if (!arriba || !abajo)
            return FormulaValor();
        return FormulaValor::logico(true);
    }
    case Clase::Contiene: {
        const FormulaValor x = hijos[0]->evaluar(fila, formula);
        const FormulaValor lista = hijos[1]->evaluar(fila, formula);
        // An empty result from contenido means the operand types do not fit; every other result is
        // returned as it is.
        const std::optional<FormulaValor> r = FormulaValor::contenido(x, lista);
        if (!r)
            throw FormulaError::en(formula, posicion,
                                   QStringLiteral("\"in\" busca un texto o un número dentro de un texto, no un valor de tipo %1 en uno de tipo %2")
                                       .arg(FormulaValor::nombreTipo(x.tipo()), FormulaValor::nombreTipo(lista.tipo())));
        return *r;
    }
    // The right side is skipped when the left side is false, so a type fault on the right is
    // raised only for rows where the left is true or Null.
    case Clase::Y: {
        const std::optional<bool> a = comoLogico(hijos[0]->evaluar(fila, formula), *hijos[0], formula);
        if (a && !*a)
            return FormulaValor::logico(false);
        const std::optional<bool> b = comoLogico(hijos[1]->evaluar(fila, formula), *hijos[1], formula);
        if (b && !*b)
            return FormulaValor::logico(false);
        return (a && b) ? FormulaValor::logico(true) : FormulaValor();
    }
    case Clase::O: {
        const std::optional<bool> a = comoLogico(hijos[0]->evaluar(fila, formula), *hijos[0], formula);
        if (a && *a)
            return FormulaValor::logico(true);
        const std::optional<bool> b = comoLogico(hijos[1]->evaluar(fila, formula), *hijos[1], formula);
        if (b && *b)
            return FormulaValor::logico(true);
        // For example, false or Null gives Null, while false or false gives false.
        return (a && b) ? FormulaValor::logico(false) : FormulaValor();
    }
    case Clase::No: {
        const std::optional<bool> a = comoLogico(hijos[0]->evaluar(fila, formula), *hijos[0], formula);
        return a ? FormulaValor::logico(!*a) : FormulaValor();
    }
    }
    return FormulaValor();
}
