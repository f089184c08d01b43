#pragma once
// Turns the text of a selection formula into its tree. Precedence, loosest first:
// or; and; not; a comparison (=, <>, <, <=, >, >=), "x in A to B" (a range, both
// ends included) or "x in T" (x is one of the comma-separated items of the text T);
// operands: fields, texts, numbers, Date(y, m, d) and parenthesised formulas.
#include "FormulaLexico.h"
#include "FormulaNodo.h"
#include <memory>

class FormulaParser {
public:
    explicit FormulaParser(const QString& formula);
    // The whole formula; raises its AppError (text and position) when it does not parse.
    std::unique_ptr<FormulaNodo> analizar();

private:
    std::unique_ptr<FormulaNodo> o();
    std::unique_ptr<FormulaNodo> y();
    std::unique_ptr<FormulaNodo> no();
    std::unique_ptr<FormulaNodo> comparacion();
    std::unique_ptr<FormulaNodo> operando();
    std::unique_ptr<FormulaNodo> fecha(const FormulaPalabra& nombre);
    int entero(const QString& que);

    const FormulaPalabra& actual() const { return m_palabras.at(m_i); }
    bool esNombre(const char* nombre) const;
    bool esSigno(const char* signo) const;
    void esperarSigno(const char* signo);
    std::unique_ptr<FormulaNodo> unir(FormulaNodo::Clase clase, int posicion, std::unique_ptr<FormulaNodo> a,
                                      std::unique_ptr<FormulaNodo> b = nullptr);
    void exigirCondicion(const FormulaNodo& nodo);
    [[noreturn]] void fallar(int posicion, const QString& problema) const;
    QString descripcion(const FormulaPalabra& p) const;

    QString m_formula;
    QList<FormulaPalabra> m_palabras;
    int m_i = 0;
};
