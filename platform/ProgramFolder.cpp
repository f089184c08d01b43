#include "ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {
namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
}  // namespace

QString path()
{
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    const QString home = qEnvironmentVariable("RUVANTO_HOME");
    if (!home.isEmpty())
        return withSlash(home);
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

void setOverride(const QString& folder) { overrideFolder() = folder; }
}  // namespace ProgramFolder
