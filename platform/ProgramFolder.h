#pragma once
// The program folder: RUVANTO_HOME when set, else the executable's folder.
// Always ends with "/".
#include <QString>

namespace ProgramFolder {
QString path();
void setOverride(const QString& folder);  // tests; empty to clear
}  // namespace ProgramFolder
