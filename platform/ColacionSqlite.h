#pragma once
// Letter case as a Spanish reader ignores it, on SQLite. The engine folds case only for
// ASCII: "álv" does not find "Álvarez" with LIKE, and under NOCASE names that begin with
// an accented capital sort after Z. instalar() gives one connection a LIKE that folds
// every letter (accents still count, as in the server engines' usual case-insensitive
// collations) and a NOCASE collation that sorts accented letters among their base
// letters, ñ after n, texts equal when they differ only in case. Between ASCII texts
// both give exactly SQLite's own answers.
#include <QByteArrayView>

class QSqlDatabase;

namespace ColacionSqlite {
// On a connection just opened, before it runs statements of its own. The indexes a file
// holds under NOCASE were built in the engine's own order; they are rebuilt once in the
// new one (the file then carries a mark in its user_version). Where that cannot be done
// (a read-only file, a user_version already used for something else, a file locked by
// another program) the connection keeps SQLite's NOCASE, so an index is never read in an
// order it was not built in; LIKE folds every letter in any case.
// Nothing when the connection is not Qt's SQLite driver.
void instalar(const QSqlDatabase& db);

// The collation's order of two UTF-8 texts: negative, 0 or positive.
int comparar(QByteArrayView a, QByteArrayView b);
// LIKE as the connection evaluates it ('%', '_', an optional escape character).
bool parecido(QByteArrayView texto, QByteArrayView patron, char32_t escape = 0);

// user_version of a file whose NOCASE indexes are in this collation's order.
constexpr int MarcaOrden = 0x52560001;
}  // namespace ColacionSqlite
