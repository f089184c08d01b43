#pragma once
// The voucher types a user may select: the sales types of V_TA_CPTE (the pro-forma
// invoice only where the business uses it), each marked as selected when the selection
// stored at the window's last close ("QUVA_TC") names its code.
#include <QList>
#include <QString>

namespace TiposComprobante {
struct Entrada {
    QString texto;   // as the type list shows it: description, " /    ", code as stored
    QString codigo;  // trimmed
    bool elegida = false;
};

QList<Entrada> Leer();
}  // namespace TiposComprobante
