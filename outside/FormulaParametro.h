#pragma once
// A formula text handed to the report, name = 'value' (NombreEmpresa = 'ACME'):
// the name is what stands before the first "=", trimmed; the value is everything
// between the first apostrophe after the "=" and the last apostrophe, so a value
// may itself hold apostrophes (TituloParametro = 'Pedidos de O'Brien').
#include <QString>

struct FormulaParametro {
    QString nombre;
    QString valor;

    // Raises the formula's AppError for a text without a name, an "=" or the two apostrophes.
    static FormulaParametro leer(const QString& texto);
};
