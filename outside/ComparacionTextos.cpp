#include "ComparacionTextos.h"
#include "IdiomaEspanol.h"
#include <QCollator>
#include <QLocale>
#include <optional>

namespace ComparacionTextos {
namespace {
const QCollator& collator()
{
    static const QCollator espanol(IdiomaEspanol::locale());
    return espanol;
}

// The cell's number, read in the user's number settings as the list shows it, or with a
// decimal point as a database value comes.
std::optional<double> numero(const QString& texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double valor = QLocale::system().toDouble(limpio, &ok);
    if (ok)
        return valor;
    const double punto = QLocale::c().toDouble(limpio, &ok);
    if (ok)
        return punto;
    return std::nullopt;
}
}  // namespace

int comparar(const QString& a, const QString& b, bool numerica)
{
    if (numerica) {
        const std::optional<double> x = numero(a);
        const std::optional<double> y = numero(b);
        if (x && y)
            return *x < *y ? -1 : (*y < *x ? 1 : 0);
        if (x || y)
            return x ? 1 : -1;
    }
    return collator().compare(a, b);
}

bool esTipoNumerico(int tipoAdo)
{
    switch (tipoAdo) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 21:
    case 131: case 139:
        return true;
    default:
        return false;
    }
}
}  // namespace ComparacionTextos
