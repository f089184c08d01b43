#pragma once
// The two text conversions of the original language that the global module relies
// on where Qt's own differ: Trim removes blanks only (not tabs or line ends), and
// Val reads the number a text starts with, giving 0 when it starts with none.
#include <QString>

namespace TextoVb {
QString Trim(const QString& text);
double Val(const QString& text);
}  // namespace TextoVb
