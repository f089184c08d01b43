#pragma once
// The rewriting that sends non-administrators to the "SS_" synonyms of the sensitive tables.
#include <QString>

namespace Sinonimos {
// Every "@Admin_" removed, in any letter case: the prefix that forces the real table.
QString quitarPrefijoAdmin(const QString& sql);
// For an administrator only the prefix goes; otherwise the synonyms replace the table
// names first (where a blank, bracket, comma or brace comes before and a blank or point after).
QString aplicar(const QString& sql, bool esAdmin);
}  // namespace Sinonimos
