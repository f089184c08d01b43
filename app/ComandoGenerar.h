#pragma once
// ruvanto generar [filters] [@-parameters]
// "1: &Generar Informacion >>>" with the filters set in the window's fields: writes every
// seller's exchange files and prints one line with the vouchers written per folder (only
// folders whose new pair is in place), then one line per seller: its folder, vouchers and
// lines, the old pair's copies in TESTIGO, or why its files were not written or not put in
// place. Exit status 1 when a seller's files were not written or not put in place.
#include <QStringList>

class QTextStream;

namespace ComandoGenerar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoGenerar
