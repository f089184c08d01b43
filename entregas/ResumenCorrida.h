#pragma once
// What a generation or an import did, as lines for a person: the window's closing message
// and the batch commands show the same lines. Paths in the system's separators.
#include "IntercambioEscritor.h"
#include "Novedades.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace ResumenCorrida {
// The generation's total: the vouchers in place and the folders that hold them (with
// each folder's count when conCarpetas).
QString totalGeneracion(const QList<IntercambioEscritor::Resultado>& resultados, bool conCarpetas = true);
// One seller of a generation: its folder, vouchers and lines, the old pair's copies in
// TESTIGO, or why its files were not written or not put in place.
QString lineaVendedor(const IntercambioEscritor::Resultado& r);

// The import's totals.
QString totalImportacion(const Novedades::Resumen& r);
// One results file of an import: its seller, records read, vouchers dated, keys stored
// and where the file went (its copy in TESTIGO, or why it stays in its folder).
QString lineaLectura(const Novedades::Lectura& l);

// A count with the thousands separated as a Spanish reader expects ("4.348").
QString numero(long n);
}  // namespace ResumenCorrida
