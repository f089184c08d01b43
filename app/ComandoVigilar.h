#pragma once
// ruvanto vigilar [--intervalo SEGUNDOS] [@-parameters]
// Watches every seller's exchange folder and imports each results file as soon as it has
// arrived whole (Vigilante), printing one line per import: the time, the seller, the
// records read, the vouchers dated, the keys stored and where the file went. Error dialogs
// answer Ignore (a file that met an error stays for the next change) and are logged as in
// any import; no error ends the watch. SIGTERM or SIGINT end it, after the import under
// way, with exit status 0.
#include <QStringList>

class QTextStream;

namespace ComandoVigilar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoVigilar
