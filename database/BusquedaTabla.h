#pragma once
// The statements of the small table lookups (ExisteEnTabla, DatosTabla).
// The value searched as text is quoted, so an apostrophe in it stays part of the value.
#include <QString>
#include <QVariant>

namespace BusquedaTabla {
// TipoDato: 8 text, 7 date, 3/4/5 numbers (written back with a point, no trailing zeros);
// anything else puts the value in unchanged.
QString sentenciaExiste(const QString& tabla, const QString& valor, const QString& campo, const QVariant& tipoDato,
                        const QString& condicion);
QString sentenciaDatos(const QString& tabla, const QString& valor, const QString& campo, const QVariant& tipoDato,
                       const QString& condicion, bool usaTrim);
// The same statement with a ? for the value, for a text searched without a condition
// (the value is then bound as the text sentenciaDatos would quote); empty otherwise.
QString plantillaDatos(const QString& tabla, const QString& campo, const QVariant& tipoDato, const QString& condicion,
                       bool usaTrim);
}  // namespace BusquedaTabla
