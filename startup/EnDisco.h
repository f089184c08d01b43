#pragma once
// What the program writes for itself must survive a power cut: the data of a file and
// the folder entries that name it reach the disk before anyone relies on them.
#include <QByteArray>
#include <QString>

namespace EnDisco {
// Flushes the file or folder at ruta to disk. False with the system's error text.
bool asentar(const QString& ruta, QString& error);
// The file, then the folder that holds it.
bool asentarConCarpeta(const QString& archivo, QString& error);
// Writes the whole content beside the file and renames it into place, flushed to disk:
// a failure (a full disk) leaves the previous file as it was. A name taken by no regular
// file (a folder, a device, a pipe) is refused; a link is written through. False with
// the error text.
bool grabar(const QString& ruta, const QByteArray& contenido, QString& error);
}  // namespace EnDisco
