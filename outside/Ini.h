#pragma once
// INI files in the settings folder (ProgramFolder::settingsPath()), read as Windows reads them: sections and keys
// without regard to case, blanks around names and values ignored, the first
// occurrence wins, ';' starts a comment line, a value in double quotes loses them.
// The file may be UTF-8 or Windows-1252 text.
#include <QString>

namespace Ini {
// The value of key in section of the file (a bare name is looked for in the settings
// folder); the default when the file, the section or the key is missing. A key present
// with nothing after "=" gives an empty text.
QString LeerIni(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue);
}  // namespace Ini
