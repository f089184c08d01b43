#pragma once
// ruvanto demo [CARPETA] [--vendedores N] [--comprobantes N] [--lineas N] [--semilla N]
// Writes the demo database CARPETA/ruvanto.db (replacing an earlier one) and the
// sellers' exchange folders CARPETA/palm/vdorN/, then prints the command line that
// opens the program on it. CARPETA defaults to the program folder's "demo".
// With @Server=HOST,PUERTO; @DbName=BASE; @Usuario=U; @Password=P; (read as the program
// reads its command line) the database is built on that PostgreSQL server instead
// (DemoServidor); the exchange folders stay in CARPETA.
#include <QStringList>

class QTextStream;

namespace DemoCommand {
// args: the words after "demo". Exit status: 0 done, 1 failed, 2 bad usage.
int run(const QStringList& args);
int run(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace DemoCommand
