#pragma once
// The lookup of a main-window filter field whose tag names a table (CONSULTAR): the
// seller fields look up the sellers through the query definitions and give the seller
// code, the customer fields the customers and give the account; any other table goes
// through DescripcionTabla. Returns the code chosen, empty when none.
#include <QString>

class FrmQUVA;

QString ConsultarTablaCampo(FrmQUVA& ventana, const QString& tag);
