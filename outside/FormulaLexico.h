#pragma once
// The words of a selection formula: fields {View.Column}, texts in single or
// double quotes (the quote doubled inside stands for itself), numbers, names
// (Date and the operators and, or, not, in, to, any case), comparison signs,
// parentheses and commas.
#include <QList>
#include <QString>

struct FormulaPalabra {
    enum class Clase { Campo, Texto, Numero, Nombre, Signo, Fin };
    Clase clase = Clase::Fin;
    QString texto;     // the field without braces, the text without quotes, the name or sign
    double numero = 0;
    int posicion = 0;  // from 1
};

namespace FormulaLexico {
// Raises the formula's AppError at the first character that starts no word.
QList<FormulaPalabra> leer(const QString& formula);
}
