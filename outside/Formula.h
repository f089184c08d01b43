#pragma once
// A selection formula: parsed once, bound to the columns of the report's source,
// then asked row by row whether the row is selected. An empty formula selects
// every row. A formula that does not parse, names an unknown field or compares
// values that cannot be compared raises AppError with its text and the position.
#include "FormulaNodo.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Formula {
public:
    explicit Formula(const QString& texto);
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;

    // Every field {View.Column} must name the source view (any case) and one of its columns.
    void vincular(const QString& vista, const QStringList& columnas);
    // True only when the formula is true for the row (Null is not true).
    bool seleccionada(const QList<QVariant>& fila) const;

    // The column a field "View.Column" names, or -1 with the reason in problema.
    static int columnaDe(const QString& campo, const QString& vista, const QStringList& columnas, QString& problema);

private:
    QString m_texto;
    std::unique_ptr<FormulaNodo> m_raiz;
};
