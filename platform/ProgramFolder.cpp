/*
 * Works out the working, settings and read-only folders from the executable's folder and the
 * environment. ubicar decides whether the program is installed and picks the folders. path,
 * settingsPath and sharedPath ask ubicar afresh on each call unless setOverride has named a
 * non-empty folder for all three. Only path creates a folder: an installed program's default
 * working folder. Every result passes through withSlash, so each uses "/" and ends with one.
 */
#include "ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ProgramFolder {
namespace {
QString& overrideFolder()
{
    // Shared by the three getters; empty means no override.
    static QString folder;
    return folder;
}

QString withSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    // "C:\x" becomes "C:/x/"; a path already ending in "/" is left as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString executableFolder()
{
    // Without an application object, the current folder stands in for the executable's.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// An installed program's working folder, when nobody named one. The service's state folder
// (systemd gives StateDirectory= as STATE_DIRECTORY, a list separated by ":"), else the
// person's data folder.
QString defaultDataFolder(const QProcessEnvironment& entorno)
{
    // Only the first folder of the list counts: "a:b" gives "a".
    const QString estado = entorno.value(QStringLiteral("STATE_DIRECTORY")).section(QLatin1Char(':'), 0, 0);
    if (!estado.isEmpty())
        return estado;
    QString datos = entorno.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (datos.isEmpty() || QDir::isRelativePath(datos))
        datos = entorno.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    return datos + QStringLiteral("/ruvanto");
}

// The working folder holds customers' names and addresses (BXERR.LOG, TESTIGO): when the program
// makes it, only its owner and group may enter it.
void makeDataFolder(const QString& folder)
{
    static QString made;
    // An existing folder keeps its own permissions, and a folder already handled is not looked at
    // again.
    if (made == folder || QFileInfo(folder).isDir()) {
        made = folder;
        return;
    }
    // Permissions are set only on a folder this call made; made is recorded even when mkpath
    // fails, so the next call for the same folder returns at once.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    made = folder;
}

Carpetas current()
{
    return ubicar(executableFolder(), QProcessEnvironment::systemEnvironment());
}
}  // namespace

Carpetas ubicar(const QString& carpetaEjecutable, const QProcessEnvironment& entorno)
{
    Carpetas c;
    const QString home = entorno.value(QStringLiteral("RUVANTO_HOME"));
    const QString exe = QDir::cleanPath(QDir::fromNativeSeparators(carpetaEjecutable));
    const QString bin = QStringLiteral("/" RUVANTO_BINDIR);
    // The prefix is what comes before the bin folder: PREFIX/bin gives PREFIX, and any other
    // executable folder gives an empty prefix.
    const QString prefijo = exe.endsWith(bin) ? exe.chopped(bin.size()) : QString();
    const QString compartidos = prefijo + QStringLiteral("/" RUVANTO_DATADIR "/ruvanto");
    // Installed needs both the bin folder and PREFIX/share/ruvanto; a copy in some bin folder
    // without the shared files counts as uninstalled.
    c.instalado = exe.endsWith(bin) && QFileInfo(compartidos).isDir();
    if (!c.instalado) {
        // Uninstalled, all three folders are one: RUVANTO_HOME, else the executable's folder.
        c.datos = withSlash(home.isEmpty() ? carpetaEjecutable : home);
        c.ajustes = c.datos;
        c.compartidos = c.datos;
        return c;
    }
    c.datos = withSlash(home.isEmpty() ? defaultDataFolder(entorno) : home);
    // GNU's rule: the prefix /usr keeps its settings in /etc.
    c.ajustes = prefijo == QLatin1String("/usr") ? QStringLiteral("/etc/ruvanto/")
                                                 : withSlash(prefijo + QStringLiteral("/" RUVANTO_SYSCONFDIR "/ruvanto"));
    c.compartidos = withSlash(compartidos);
    return c;
}

QString path()
{
    // The override wins over everything, and no folder is made for it.
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    const Carpetas c = current();
    // Only the default working folder is made; a folder named by RUVANTO_HOME is used as given.
    if (c.instalado && qEnvironmentVariableIsEmpty("RUVANTO_HOME"))
        makeDataFolder(c.datos);
    return c.datos;
}

QString settingsPath()
{
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    return current().ajustes;
}

QString sharedPath()
{
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    return current().compartidos;
}

void setOverride(const QString& folder) { overrideFolder() = folder; }
}  // namespace ProgramFolder
