#pragma once
// The numbers of the report engine's failures, as the report engines of the suite
// have always numbered them, so that a caller can tell them apart.
#include "AppError.h"
#include <QString>

namespace ErrReporte {
constexpr long Formula = 20515;     // a formula, a sort list or a formula text that does not parse
constexpr long Definicion = 20525;  // a report definition that cannot be read
constexpr long Conexion = 20599;    // no usable database connection
// AppError 53 (file not found) is raised for a report definition that does not exist.

inline QString fuente() { return QStringLiteral("MotorReportes"); }
}  // namespace ErrReporte
