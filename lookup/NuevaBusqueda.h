#pragma once
// The statement of a new search (F5 in a lookup dialog's search box): the statement
// shown so far, with one more LIKE condition on a column, in front of its ORDER BY.
// The typed text goes into the literal with its apostrophes doubled, so that it can
// only ever be searched for.
#include <QString>

namespace NuevaBusqueda {
// The list dialog. sql: the statement shown; sqlActual: the statement the searches
// extend (cut before "order by" when sql has one); ordenSQL receives that tail.
// usaLike: the text may be anywhere in the column; otherwise at its start, with every
// "*" of the text standing for "%".
QString lista(const QString& sql, QString& sqlActual, QString& ordenSQL, const QString& columna,
              const QString& texto, bool usaLike);
// The tree dialog: the text anywhere in the column "Descripcion".
QString arbol(const QString& sql, QString& sqlActual, QString& ordenSQL, const QString& texto);
}  // namespace NuevaBusqueda
