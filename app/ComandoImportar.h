#pragma once
// ruvanto importar [@-parameters]
// "3: <<< Obtener Información de la Palm": reads the results file of every seller of the
// sellers' grid and prints one line: records read, vouchers dated, keys stored, files
// kept in "TESTIGO" (and files left in their folder, when any).
#include <QStringList>

class QTextStream;

namespace ComandoImportar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoImportar
