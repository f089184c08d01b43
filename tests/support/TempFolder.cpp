/*
 * Makes a temporary folder the program-folder override until destruction, and builds file and
 * folder paths inside it, folders ending with a slash.
 */
#include "TempFolder.h"
#include "ProgramFolder.h"
#include <QDir>

TempFolder::TempFolder() { ProgramFolder::setOverride(m_dir.path()); }

TempFolder::~TempFolder() { ProgramFolder::setOverride(QString()); }

QString TempFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QString TempFolder::file(const QString& name) const { return path() + name; }

QString TempFolder::makeFolder(const QString& name) const
{
    QDir().mkpath(path() + name);
    return path() + name + QLatin1Char('/');
}
