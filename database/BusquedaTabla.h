#pragma once
// The statements of the small table lookups (ExisteEnTabla, DatosTabla).
// The value searched as text is quoted, so an apostrophe in it stays part of the value.
#include <QString>
#include <QVariant>

namespace BusquedaTabla {
// The ADO type code of a TipoDato (8 text, 7 date, 3/4/5 numbers); 0 when it names none.
int tipo(const QVariant& tipoDato);
// The number read from the value, written back with a point and no trailing zeros.
QString numero(const QString& valor);
QString sentenciaExiste(const QString& tabla, const QString& valor, const QString& campo, const QVariant& tipoDato,
                        const QString& condicion);
QString sentenciaDatos(const QString& tabla, const QString& valor, const QString& campo, const QVariant& tipoDato,
                       const QString& condicion, bool usaTrim);
}  // namespace BusquedaTabla
