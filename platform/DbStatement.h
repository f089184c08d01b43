#pragma once
// Looks at a statement's shape without running it: the parts of a script, the single
// table a SELECT reads (the table an updatable result set writes back to), and where a
// hidden column can be added to the select list.
#include <QString>
#include <QStringList>

namespace DbStatement {
// The statements of a script separated by ";" (outside literals, comments and the
// BEGIN ... END body of a trigger); blank pieces are left out.
QStringList split(const QString& script);
// The table or view named by a SELECT that reads exactly one (no join, no second table,
// no sub-query in FROM), as written in the statement (brackets or quotes kept); empty otherwise.
QString singleTable(const QString& select);
// The statement with `column` added at the end of its select list (so that column
// numbers in ORDER BY or GROUP BY keep their meaning); empty when the statement does
// not start with a plain SELECT (or is a SELECT DISTINCT) or has no FROM.
QString withTrailingColumn(const QString& select, const QString& column);
// First word of the statement, in capitals.
QString firstWord(const QString& sql);
}  // namespace DbStatement
