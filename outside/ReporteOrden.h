#pragma once
// The sort list handed to a report: entries "+ {View.Column}" (rising) or
// "- {View.Column}" (falling), applied in order after the grouping column.
// Null values come first when rising; rows that compare equal keep the order
// the source gave them.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ReporteOrden {
public:
    // Blank entries are skipped; any other that is not "+ {field}" or "- {field}"
    // raises AppError with the entry.
    explicit ReporteOrden(const QStringList& lista);

    // Every field must be a column of the source view; raises AppError otherwise.
    void vincular(const QString& vista, const QStringList& columnas);
    // Puts the grouping column (rising) before the list's own keys.
    void anteponer(int columna);
    // Negative, zero or positive as a goes before, with or after b.
    int comparar(const QList<QVariant>& a, const QList<QVariant>& b) const;

private:
    struct Clave {
        QString campo;
        bool descendente = false;
        int columna = -1;
    };
    QList<Clave> m_claves;
};
