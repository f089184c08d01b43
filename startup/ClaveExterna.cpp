/*
 * Reads the database password from a file the environment names: a file named in
 * RUVANTO_PASSWORD_FILE comes first and must belong to its owner alone, while the systemd
 * credential is read without that check. Only the file's first line counts, and a refused file
 * comes back as a message for the user instead of a password.
 */
#include "ClaveExterna.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace ModGlobal {
namespace {
// The first line of the file, without its line end: the password itself.
ClaveExterna leer(const QString& ruta, bool soloDueno)
{
    ClaveExterna r;
    struct stat datos {};
    // stat follows links, so a link to a regular file passes, but a folder or a device is refused.
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0 || !S_ISREG(datos.st_mode)) {
        r.error = QStringLiteral("No se puede leer el archivo de la clave %1: no existe o no es un archivo común.").arg(ruta);
        return r;
    }
    // Any group or other permission bit refuses the file: mode 0640 is reported as permisos 0640.
    if (soloDueno && (datos.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        r.error = QStringLiteral("El archivo de la clave %1 tiene permisos %2: otros usuarios pueden leerlo o cambiarlo. "
                                 "Debe ser solo de su dueño (chmod 600 %1).")
                      .arg(ruta, QString::number(datos.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
        return r;
    }
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("No se puede leer el archivo de la clave %1: %2.").arg(ruta, archivo.errorString());
        return r;
    }
    QByteArray linea = archivo.readLine();
    // Both kinds of line end are dropped, so "clave\r\n" gives "clave". An empty file still counts
    // as found, with an empty password.
    while (linea.endsWith('\n') || linea.endsWith('\r'))
        linea.chop(1);
    r.hallada = true;
    r.clave = QString::fromUtf8(linea);
    return r;
}
}  // namespace

ClaveExterna LeerClaveExterna(const QProcessEnvironment& entorno)
{
    const QString archivo = entorno.value(QStringLiteral("RUVANTO_PASSWORD_FILE"));
    if (!archivo.isEmpty())
        return leer(archivo, true);
    // systemd hands the credential in a folder only the service can read.
    const QString credenciales = entorno.value(QStringLiteral("CREDENTIALS_DIRECTORY"));
    // When the credential folder is unset or holds no such file, the empty result says there is no
    // password and no error.
    const QString credencial = credenciales + QStringLiteral("/ruvanto-password");
    if (!credenciales.isEmpty() && QFileInfo::exists(credencial))
        return leer(credencial, false);
    return {};
}
}  // namespace ModGlobal
