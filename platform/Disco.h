#pragma once
// What must be on the disk before the program lets go of an earlier copy: a file's
// bytes and the folder entry that names it. Each call answers false, with the system's
// reason, when the disk did not take it.
#include <QString>

class QFile;

namespace Disco {
// The open file's bytes reach the disk.
bool sincronizar(QFile& archivo, QString& motivo);
// The folder's entries (a file created, renamed or removed in it) reach the disk.
bool sincronizarCarpeta(const QString& carpeta, QString& motivo);
// Renames desde over hacia in one step (an existing hacia is replaced) and syncs the folder.
bool reemplazar(const QString& desde, const QString& hacia, QString& motivo);
}  // namespace Disco
