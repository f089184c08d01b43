/*
 * Builds the AppError for a formula fault. It uses the code ErrReporte::Formula, the report's
 * error source, and a message giving the position, the problem and the whole formula text.
 */
#include "FormulaError.h"
#include "ReporteErrores.h"

namespace FormulaError {
AppError en(const QString& formula, int posicion, const QString& problema)
{
    return AppError(ErrReporte::Formula,
                    QStringLiteral("Error en la fórmula, posición %1: %2.\nFórmula: %3")
                        .arg(posicion)
                        .arg(problema, formula),
                    ErrReporte::fuente());
}
}  // namespace FormulaError
