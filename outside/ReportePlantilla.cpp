/*
 * Finds the braced fields in a template text and either lists them or replaces each one with what
 * a callback gives. Both go through marcaDe, which splits a field's prefix from its name.
 */
#include "ReportePlantilla.h"

namespace ReportePlantilla {
namespace {
Marca marcaDe(const QString& dentro)
{
    Marca m;
    const QString t = dentro.trimmed();
    // Example: "{ @ Empresa }" gives clase '@' and name "Empresa", while "{Cliente}" keeps the
    // default null QChar.
    if (t.startsWith(QLatin1Char('@')) || t.startsWith(QLatin1Char('#'))) {
        m.clase = t.at(0);
        m.nombre = t.mid(1).trimmed();
    } else {
        m.nombre = t;
    }
    return m;
}
}  // namespace

bool marcas(const QString& plantilla, QList<Marca>& resultado)
{
    qsizetype i = 0;
    while ((i = plantilla.indexOf(QLatin1Char('{'), i)) >= 0) {
        const qsizetype fin = plantilla.indexOf(QLatin1Char('}'), i + 1);
        // Fields found before the unclosed brace stay appended to resultado even though false is
        // returned.
        if (fin < 0)
            return false;
        resultado.append(marcaDe(plantilla.mid(i + 1, fin - i - 1)));
        i = fin + 1;
    }
    return true;
}

QString expandir(const QString& plantilla, const std::function<QString(const Marca&)>& valor)
{
    QString r;
    qsizetype i = 0;
    for (;;) {
        const qsizetype abre = plantilla.indexOf(QLatin1Char('{'), i);
        const qsizetype cierra = abre < 0 ? -1 : plantilla.indexOf(QLatin1Char('}'), abre + 1);
        // A "{" with no "}" after it is copied as plain text, together with the rest of the
        // template.
        if (cierra < 0) {
            r += plantilla.mid(i);
            return r;
        }
        r += plantilla.mid(i, abre - i);
        r += valor(marcaDe(plantilla.mid(abre + 1, cierra - abre - 1)));
        i = cierra + 1;
    }
}
}  // namespace ReportePlantilla
