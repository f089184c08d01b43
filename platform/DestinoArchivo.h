#pragma once
// Where a file written aside and renamed into place must go. A symbolic link is written
// through: its target gets the new content and the link stays. A name that is taken by
// something that is no regular file (a folder, a device, a pipe, a socket) is never
// replaced: a rename over it would turn a device node or a pipe another program reads
// into a plain file.
#include <QString>

namespace DestinoArchivo {
// The path the new content must replace: ruta itself, or the file its chain of links
// ends at (also when that file does not exist yet).
QString resolver(const QString& ruta);
// Empty when the resolved path does not exist or is a regular file; otherwise why it
// cannot be written, in Spanish, naming ruta.
QString rechazo(const QString& ruta);
}  // namespace DestinoArchivo
