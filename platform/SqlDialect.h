#pragma once
// Statements are written in SQL Server's dialect; this rewrites one for the engine
// actually connected, keeping its meaning, in one pass over the text:
//   SELECT TOP n ...                 -> SELECT ... LIMIT n      (also inside sub-queries)
//   ISNULL(a, b)                      -> IFNULL(a, b) / COALESCE(a, b)
//   LEN(x)                            -> LENGTH(RTRIM(x))       (LEN ignores trailing blanks)
//   'dd/mm/yyyy' 'dd/mm/yyyy hh:mm'   -> 'yyyy-mm-dd' 'yyyy-mm-dd hh:mm:ss' (dates are kept as ISO text),
//                                        except where the literal is compared with, assigned to or
//                                        inserted into a column that the tables' description declares
//                                        with a type other than a date: a text column keeps the text
//                                        as written. Without a description, or for a column of unknown
//                                        type, the literal is rewritten.
//   [name]                            -> "name"                 (PostgreSQL: "name" in small letters
//                                                                when it is a plain name, as unquoted
//                                                                names are folded there)
//   N'text'                           -> 'text'
//   BEGIN/COMMIT/ROLLBACK TRAN        -> ... TRANSACTION
// SQL Server and Oracle statements pass unchanged (Oracle has its own translation above
// this layer). Text inside literals, quoted names and comments is never rewritten,
// except a literal that is exactly a day-first date.
#include "DbEngine.h"
#include <QString>
#include <functional>

struct DbTableInfo;

class SqlDialect {
public:
    // What the engine says about a table or view named in a statement; null when unknown.
    using TableLookup = std::function<const DbTableInfo*(const QString& bareName)>;

    explicit SqlDialect(Engine engine, TableLookup tables = {}) : m_engine(engine), m_tables(std::move(tables)) {}
    QString adapt(const QString& sql) const;
    // Whether statements need any rewriting for this engine.
    bool rewrites() const { return m_engine == Engine::SQLite || m_engine == Engine::PostgreSQL; }

private:
    Engine m_engine;
    TableLookup m_tables;
};
