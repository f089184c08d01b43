#pragma once
// One voucher of the voucher view as the two lists show it: its key, its eleven cells
// and its packages. No widget involved, so the lists and the batch commands agree.
#include <QList>
#include <QString>
#include <QStringList>

class Recordset;

namespace Comprobante {
struct Columna {
    QString encabezado;
    int letras;  // width: the width of this many capital letters X
};
// The eleven columns of both lists, the main column first.
const QList<Columna>& columnas();

// The row's key in a list: "A" followed by the voucher's Id.
QString clave(Recordset& rs);
// The cells of the current row, main column first; bultos is the voucher's packages.
QStringList celdas(Recordset& rs, long bultos);

// Packages of one voucher: the sum of its lines' quantities, rounded to a whole number
// (an exact half to the even one); 0 when it has no lines. A failure reaches the caller.
long TotalBultos(const QString& Tc, const QString& IdComprobante);
}  // namespace Comprobante
