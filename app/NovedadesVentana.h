#pragma once
// The results import as the main window runs it ("3: <<< Obtener Información de la
// Palm"): the sellers of the exchange-folder grid in grid order, the dated vouchers in
// the delivered list, and the delivered vouchers' tab shown at the end; the pending list
// of the query shown is then read again, so that it lists no voucher just dated.
#include "Novedades.h"

class FrmQUVA;

namespace NovedadesVentana {
Novedades::Resumen CargarNovedades(FrmQUVA& ventana);
// The seller codes of the grid's rows (column 2, as stored), in grid order.
QStringList Vendedores(const FrmQUVA& ventana);
}  // namespace NovedadesVentana
