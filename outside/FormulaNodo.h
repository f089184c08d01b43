#pragma once
// One node of a parsed selection formula, evaluated on a row of the report's source.
// Logical results follow three values: Null (a Null field met a comparison) is
// neither true nor false, "not Null" is Null, "false and Null" is false and
// "true or Null" is true.
#include "FormulaValor.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

struct FormulaNodo {
    enum class Clase { Literal, Campo, Comparacion, Rango, Contiene, Y, O, No };

    Clase clase = Clase::Literal;
    int posicion = 0;      // from 1: the operator's, or the operand's own
    FormulaValor valor;    // Literal
    QString campo;         // Campo: "View.Column" as written
    int columna = -1;      // Campo: index of the column in the row, once bound
    QString signo;         // Comparacion: =, <>, <, <=, >, >=
    std::vector<std::unique_ptr<FormulaNodo>> hijos;

    // The kind of value the node gives when it is known without a row.
    std::optional<FormulaValor::Tipo> tipoFijo() const;
    // Raises the formula's AppError when operands do not fit together.
    FormulaValor evaluar(const QList<QVariant>& fila, const QString& formula) const;
};
