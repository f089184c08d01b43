#include "EstadoCarpeta.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace EstadoCarpeta {
namespace {
bool admiteArchivos(const QString& carpeta)
{
#ifdef Q_OS_UNIX
    // The system's own answer: it also knows a disk mounted read-only, which the
    // permission bits do not show (and root passes them all).
    return ::access(QFile::encodeName(carpeta).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(carpeta).isWritable();
#endif
}
}  // namespace

QString Problema(const QString& carpeta)
{
    const QString nombre = QDir::toNativeSeparators(carpeta.trimmed());
    const QFileInfo info(carpeta.trimmed());
    if (!info.exists())
        return QStringLiteral("La carpeta \"%1\" no existe").arg(nombre);
    if (!info.isDir())
        return QStringLiteral("\"%1\" no es una carpeta").arg(nombre);
    if (!admiteArchivos(info.absoluteFilePath()))
        return QStringLiteral("No se puede escribir en la carpeta \"%1\"").arg(nombre);
    return QString();
}
}  // namespace EstadoCarpeta
