#pragma once
// The saved column widths of the lookup list, file "CONSULTASLEN.BXD" in the program
// folder: lines ending in CR LF, each "TABLE","W1|W2|...|" (both fields in double
// quotes), widths in twips written in the number settings of the machine. This
// program only reads the file.
#include <QList>
#include <QString>

namespace AnchosConsulta {
// The widths for a table (any case; "Stk_ma_articulos" is read as "VT_MA_ARTICULOS"),
// for at most `columnas` columns: every matching line applies over the ones before it,
// so a later line's widths win for the columns it gives. Missing entries are -1 (keep
// the column's width). Empty when the file or the table is absent.
QList<double> leer(const QString& archivo, const QString& tabla, int columnas);
}  // namespace AnchosConsulta
