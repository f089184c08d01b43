#pragma once
// The demo database's schema as PostgreSQL takes it. The objects are those of
// DemoSchema; what differs:
//   - text columns are CITEXT (extension "citext"), so that keys, names and codes compare
//     without regard to case, as on SQL Server and in the SQLite demo, also in LIKE;
//     CITEXT keeps no declared length, so an over-long value is stored whole
//   - LTRIM and RTRIM of a CITEXT stay CITEXT (the statements compare LTRIM(RTRIM(col))
//     with a typed text); PostgreSQL's own give plain, case-sensitive text
//   - date-and-time columns are TIMESTAMP(0)
// Names are written unquoted, so PostgreSQL keeps them in small letters and every
// statement finds them whatever case it writes them in.
#include <QString>
#include <QStringList>

namespace DemoSchemaPostgre {

// The comment that marks a table as the demo's: a rebuild replaces only such a database.
QString marca();

// Extension and functions the tables and the statements need; run before tables().
QStringList preparacion();
// DROP statements for every table and view of the demo, views first.
QStringList borrado();
// The tables and views, in creation order; the indexes, after the rows are in.
QStringList tablas();
QStringList indices();
// The demo's tables, in creation order: the ones that receive rows; and its views.
QStringList nombresTablas();
QStringList nombresVistas();

}  // namespace DemoSchemaPostgre
