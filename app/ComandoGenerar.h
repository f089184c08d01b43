#pragma once
// ruvanto generar [filters] [@-parameters]
// "1: &Generar Informacion >>>" with the filters set in the window's fields: writes every
// seller's exchange files and prints one line with the vouchers written per folder.
#include <QStringList>

class QTextStream;

namespace ComandoGenerar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoGenerar
