#pragma once
// INI files in the program folder; sections and keys without regard to case.
#include <QString>

namespace Ini {
QString LeerIni(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue);
}
