#pragma once
// "ruvanto indices [--crear] [@-parámetros]": the indexes the delivery statements need and
// which of them the database lacks; --crear creates the missing ones (all or none).
#include <QStringList>

class QTextStream;

namespace ComandoIndices {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}
