#pragma once
// ruvanto carpeta VENDEDOR RUTA [@-parameters]
// Stores a seller's exchange folder, as typing it into the sellers' grid does. A relative
// path is stored as the absolute folder it names; a folder that does not exist yet or
// cannot be written is stored all the same, with a warning.
#include <QStringList>

class QTextStream;

namespace ComandoCarpeta {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoCarpeta
