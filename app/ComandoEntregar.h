#pragma once
// ruvanto entregar TC NUMERO [TC NUMERO ...] [filters] [@-parameters]
// The toolbar's GRABAR on those pending vouchers: the query is run (from the first day
// on when no --fecha-desde is given), the named vouchers are ticked in the pending list
// and their delivery is recorded. Prints one line with the vouchers dated; a voucher
// that is not among the pending ones is named on stderr and gives exit status 1.
#include <QStringList>

class QTextStream;

namespace ComandoEntregar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoEntregar
