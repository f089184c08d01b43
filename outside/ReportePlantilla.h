#pragma once
// The texts of a report definition's header, footer, group and total lines, with
// their fields in braces: {@Name} a formula field handed by the caller, {#Name} a
// special field of the engine (Pagina, Paginas, FechaImpresion, Filas), {Name} a
// column of the source.
#include <QChar>
#include <QList>
#include <QString>
#include <functional>

namespace ReportePlantilla {
struct Marca {
    QChar clase;     // '@', '#' or '\0' for a column
    QString nombre;
};

// The fields a text names; a "{" without its "}" gives false.
bool marcas(const QString& plantilla, QList<Marca>& resultado);
// The text with each field replaced by what valor() gives for it.
QString expandir(const QString& plantilla, const std::function<QString(const Marca&)>& valor);
}  // namespace ReportePlantilla
