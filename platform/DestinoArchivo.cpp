/*
 * Follows a path's chain of symbolic links to the file a write must replace, and refuses a
 * destination that exists but is not a regular file. rechazo() resolves first, so a link to a
 * folder or a device is refused for what it points at, while the message still names the path as
 * given.
 */
#include "DestinoArchivo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace DestinoArchivo {

QString resolver(const QString& ruta)
{
    QString actual = ruta;
    // As the system follows links, with a bound against a loop of links.
    for (int vueltas = 0; vueltas < 40; ++vueltas) {
        const QFileInfo info(actual);
        if (!info.isSymLink())
            return actual;
        const QString destino = info.symLinkTarget();
        if (destino.isEmpty())
            return actual;
        // A relative target is taken from the link's own folder, not from the working directory.
        actual = QDir::isAbsolutePath(destino) ? destino : info.dir().absoluteFilePath(destino);
    }
    return actual;
}

QString rechazo(const QString& ruta)
{
    const QString destino = resolver(ruta);
    struct stat st {};
    // A failing stat, as for a path that does not exist yet, means nothing is in the way.
    if (::stat(QFile::encodeName(destino).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    const char* clase = S_ISDIR(st.st_mode)    ? "una carpeta"
                        : S_ISCHR(st.st_mode)  ? "un dispositivo"
                        : S_ISBLK(st.st_mode)  ? "un dispositivo"
                        : S_ISFIFO(st.st_mode) ? "una tubería (FIFO)"
                        : S_ISSOCK(st.st_mode) ? "un socket"
                                               : "algo que no es un archivo";
    return QStringLiteral("%1 es %2, no un archivo: no se reemplaza. Elija otro nombre de archivo.")
        .arg(QDir::toNativeSeparators(ruta), QLatin1String(clase));
}

}  // namespace DestinoArchivo
