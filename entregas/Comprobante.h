#pragma once
// One voucher of the voucher view as the two lists show it: its key, its eleven cells
// and its packages. No widget involved, so the lists and the batch commands agree.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Recordset;

// One voucher as a query run hands it on: what the lists show and the plain values that
// other outputs (files, summaries) read.
struct FilaComprobante {
    QString clave;       // "A" + Id
    QStringList celdas;  // the eleven cells, main column first
    QString vendedor;    // IdVendedor, trimmed
    QDate fecha;         // the voucher's date; invalid when it is none
    long bultos = 0;     // packages counted from its lines
    double kilos = 0;
    double m3 = 0;
    double importe = 0;
};

namespace Comprobante {
struct Columna {
    QString encabezado;
    int letras;  // width: the width of this many capital letters X
};
// The eleven columns of both lists, the main column first.
const QList<Columna>& columnas();

// A field of the current row as text, Null as empty. campo: a literal (QStringLiteral),
// which the result set finds again by its address.
QString texto(Recordset& rs, const QString& campo);
// The row's key in a list: "A" followed by the voucher's Id.
QString clave(Recordset& rs);
// The current row of a voucher result set as a list row, with its packages.
FilaComprobante fila(Recordset& rs, long bultos);
// The row of a delivered voucher: its packages are read here, and every step that fails
// is passed over (a cell that cannot be read stays empty).
FilaComprobante filaEntregada(Recordset& rs);

// A number as it must go into a fixed field of ancho characters of an exchange file: as
// it is when it fits; rounded to the decimals that fit when only they do not; empty when
// even its whole part does not fit (or it is no number): cutting it would write another
// number, so the caller refuses the voucher instead.
QString numeroEnCampo(const QString& numero, int ancho);

// Packages of one voucher: the sum of its lines' quantities, rounded to a whole number
// (an exact half to the even one); 0 when it has no lines. A failure reaches the caller.
long TotalBultos(const QString& Tc, const QString& IdComprobante);
// The statement TotalBultos runs, its ? bound to the voucher's type and number.
const QString& SentenciaBultos();
}  // namespace Comprobante
