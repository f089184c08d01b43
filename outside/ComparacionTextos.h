#pragma once
// The order in which a Spanish reader expects a list: letters first, then accents, then
// case ("Álvarez" before "Torres", "María" before "Martín"); in a column of numbers the
// values compare as numbers ("9" before "10").
#include <QString>

namespace ComparacionTextos {
// Negative when a comes first, 0 when both are in the same place, positive otherwise. In a
// numeric column a text that is no number (an empty cell) comes before every number.
int comparar(const QString& a, const QString& b, bool numerica);

// The ADO type of a column holds numbers (whole, decimal, floating, currency).
bool esTipoNumerico(int tipoAdo);
}  // namespace ComparacionTextos
