#pragma once
// The failure of a formula that does not parse or cannot be evaluated: its text,
// the position (counted from 1) where the fault was found, and what is wrong.
#include "AppError.h"
#include <QString>

namespace FormulaError {
AppError en(const QString& formula, int posicion, const QString& problema);
}
