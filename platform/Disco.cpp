/*
 * Makes writes durable with POSIX calls: a file is flushed from Qt's buffer and then synced, and a
 * rename is followed by a sync of the destination's folder so that the new name also reaches the
 * disk. On failure each function puts the reason in motivo and returns false.
 */
#include "Disco.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Disco {
namespace {
// Must run right after the failing call, before anything else can change errno.
QString error() { return QString::fromLocal8Bit(std::strerror(errno)); }
}  // namespace

bool sincronizar(QFile& archivo, QString& motivo)
{
    // flush first hands Qt's buffered bytes to the descriptor; fsync alone would not see them.
    if (!archivo.flush()) {
        motivo = archivo.errorString();
        return false;
    }
    if (::fsync(archivo.handle()) != 0) {
        motivo = error();
        return false;
    }
    return true;
}

bool sincronizarCarpeta(const QString& carpeta, QString& motivo)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        motivo = error();
        return false;
    }
    // The error text is taken before close, which could change errno, and the descriptor is closed
    // either way.
    const bool bien = ::fsync(fd) == 0;
    if (!bien)
        motivo = error();
    ::close(fd);
    return bien;
}

bool reemplazar(const QString& desde, const QString& hacia, QString& motivo)
{
    // On POSIX, rename replaces an existing target in one step.
    if (std::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hacia).constData()) != 0) {
        motivo = error();
        return false;
    }
    return sincronizarCarpeta(QFileInfo(hacia).absolutePath(), motivo);
}
}  // namespace Disco
