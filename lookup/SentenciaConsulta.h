#pragma once
// How a lookup request turns a table name into the statement its dialog shows.
// Plain texts in, statement out: the request reads the file and the database and
// hands the pieces over.
#include "Def_QConsulta.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace SentenciaConsulta {
// A condition longer than one character that does not open with "(" becomes
// " (" + condition + ") "; any other is returned as it is.
QString condicion(const QString& where);

// The row limit from the setting "TopConsArt": its number rounded, 1000 when that is 0
// (also for an empty or non-numeric text).
int limiteFilas(const QString& topConsArt);

// The number of rows a statement keeps itself to with "SELECT [DISTINCT] TOP n"; 0 when
// it sets no such limit.
int tope(const QString& sql);

// A statement handed over complete: used as it is, but the articles view is always
// read through "VT_MA_ARTICULOS".
QString conVistaArticulos(const QString& sql);

// The statement from a query-definition record. campoBusqueda, when empty, becomes the
// first column of the record; nullopt when the record names a single column (or none)
// and the caller gave no column to order by ("Debe configurar la consulta ...").
std::optional<QString> desdeMascara(const Def_QConsulta& registro, int limite, QString& campoBusqueda,
                                    const QString& where);

// The statement from the table's own columns (in table order). campoBusqueda, when
// empty, becomes the last column named DESCRIPCION, NOMBRE or DETALLE, or else the first
// column taken. A condition, when given, is applied.
QString desdeColumnas(const QString& tabla, const QStringList& columnas, int limite, QString& campoBusqueda,
                      const QString& where);
}  // namespace SentenciaConsulta
