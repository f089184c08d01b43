/*
 * Writes and flushes files so that their data and the folder entries that name them are on disk.
 * grabar writes a temporary file beside the target, fsyncs it, renames it into place and then
 * fsyncs the folder. asentar flushes any single path.
 */
#include "EnDisco.h"
#include "DestinoArchivo.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace EnDisco {

bool asentar(const QString& ruta, QString& error)
{
    // A read-only descriptor is enough for fsync, and it also opens a folder.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = qt_error_string(errno);
        return false;
    }
    const bool asentado = ::fsync(fd) == 0;
    if (!asentado)
        error = qt_error_string(errno);
    ::close(fd);
    return asentado;
}

bool asentarConCarpeta(const QString& archivo, QString& error)
{
    // The folder is flushed only when the file was, so error holds the first failure.
    return asentar(archivo, error) && asentar(QFileInfo(archivo).absolutePath(), error);
}

bool grabar(const QString& ruta, const QByteArray& contenido, QString& error)
{
    // Only a regular file is replaced; a link is written through.
    error = DestinoArchivo::rechazo(ruta);
    if (!error.isEmpty())
        return false;
    QSaveFile archivo(DestinoArchivo::resolver(ruta));
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() || !archivo.flush()) {
        error = archivo.errorString();
        archivo.cancelWriting();
        return false;
    }
    // The rename must not put in place a file whose data is still only in memory.
    if (::fsync(archivo.handle()) != 0) {
        error = qt_error_string(errno);
        archivo.cancelWriting();
        return false;
    }
    if (!archivo.commit()) {
        error = archivo.errorString();
        return false;
    }
    // The folder of the resolved path, where the rename took place, is flushed so that the new
    // name survives a power cut.
    return asentar(QFileInfo(DestinoArchivo::resolver(ruta)).absolutePath(), error);
}

}  // namespace EnDisco
