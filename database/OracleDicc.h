#pragma once
// Textual translation of a SQL Server statement into Oracle's dialect. It neither
// parses nor checks: fixed rules applied one after another, blanks left as they fall.
#include <QString>

namespace OracleDicc {
// The ten rules, in order, on a statement of more than one word.
// A TOP with nothing after its number raises AppError 5.
QString traducir(const QString& valor);
}  // namespace OracleDicc
