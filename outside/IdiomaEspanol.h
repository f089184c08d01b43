#pragma once
// The language the program speaks to its users, whatever the machine's own.
#include <QLocale>

namespace IdiomaEspanol {
// The user's own settings when they are Spanish (so the country's conventions stay),
// Spanish of Spain otherwise.
QLocale locale();
}  // namespace IdiomaEspanol
