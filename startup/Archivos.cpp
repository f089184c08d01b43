#include "ModGlobal.h"
#include "DestinoArchivo.h"
#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace ModGlobal {
namespace {
constexpr qint64 Bloque = 16384;
constexpr qint64 BloqueDoble = 2 * Bloque;

// Copies exactly `bytes` bytes; false on a short read or a failed write. A disk that
// takes only part of a write is asked for the rest, so that the failure carries its cause.
bool copiarTramo(QFile& origen, QFile& destino, qint64 bytes)
{
    const QByteArray datos = origen.read(bytes);
    if (datos.size() != bytes)
        return false;
    for (qint64 hecho = 0; hecho < bytes;) {
        const qint64 escritos = destino.write(datos.constData() + hecho, bytes - hecho);
        if (escritos <= 0)
            return false;
        hecho += escritos;
    }
    return true;
}

// The copy of both copy routines; `modo` says whether an existing destination is
// replaced or refused. A refused destination that fails half-way is removed again: it
// was no copy. The error text is the system's.
bool copiarEn(const QString& source, const QString& destination, QIODevice::OpenMode modo, QString& error)
{
    QFile origen(source);
    QFile destino(destination);
    if (!origen.open(QIODevice::ReadOnly)) {
        error = origen.errorString();
        return false;
    }
    // Unbuffered: a failing write reports the system's cause at once.
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Unbuffered | modo)) {
        error = destino.errorString();
        return false;
    }
    const auto fallo = [&](const QString& texto) {
        error = texto;
        if (modo & QIODevice::NewOnly)
            destino.remove();
        return false;
    };
    // The odd leading part first, then whole pairs of blocks, as the file has always been copied.
    const qint64 largo = origen.size();
    bool copiado = copiarTramo(origen, destino, largo % BloqueDoble);
    for (qint64 i = 0; copiado && i < (largo / BloqueDoble) * 2; ++i)
        copiado = copiarTramo(origen, destino, Bloque);
    // What was written must reach the disk before the copy counts as made.
    if (!copiado || !destino.flush()) {
        return fallo(destino.error() != QFileDevice::NoError ? destino.errorString()
                     : origen.error() != QFileDevice::NoError ? origen.errorString()
                                                               : QStringLiteral("el origen se leyó incompleto"));
    }
    if (::fsync(destino.handle()) != 0)
        return fallo(qt_error_string(errno));
    destino.close();
    if (destino.error() != QFileDevice::NoError)
        return fallo(destino.errorString());
    return true;
}
}  // namespace

bool ExisteArchivo(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile archivo(path);
    return archivo.open(QIODevice::ReadOnly | QIODevice::Text);
}

bool CopiarArchivo(const QString& source, const QString& destination)
{
    // A device or a pipe is no copy's place: writing into one would block or vanish.
    if (!ExisteArchivo(source) || !DestinoArchivo::rechazo(destination).isEmpty())
        return false;
    QString error;
    return copiarEn(source, destination, QIODevice::Truncate, error);
}

bool CopiarANuevo(const QString& source, const QString& destination, QString& error)
{
    return copiarEn(source, destination, QIODevice::NewOnly, error);
}
}  // namespace ModGlobal
