#pragma once
// The texts of the system's own errors as a Spanish system shows them: the descriptions
// of the runtime error numbers (52 "Nombre o número de archivo incorrecto" ...) and the
// operating system's messages that come in English from the C library ("Read-only file
// system", "Permission denied").
#include <QString>

namespace TextosError {
// The description of a runtime error number; empty for a number without one here.
QString descripcion(long numero);
// The text with every English message of the operating system in it put in Spanish.
QString enEspanol(const QString& texto);
}  // namespace TextosError
