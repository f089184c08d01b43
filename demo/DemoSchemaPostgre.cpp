/*
 * Adapts the engine-neutral DemoSchema statements for PostgreSQL. It fills the dialect with no
 * collation suffix and TIMESTAMP(0), and rewrites each VARCHAR(n) as CITEXT. It lists the table
 * and view names by parsing the CREATE statements themselves, so drops, checks and copies follow
 * the schema without a second list to keep in step. preparacion() has to run before tablas(),
 * because the CITEXT columns need the extension it creates.
 */
#include "DemoSchemaPostgre.h"
#include "DemoSchema.h"
#include <QRegularExpression>

namespace {

// No collation suffix: case-insensitive comparison comes from the CITEXT columns instead.
DemoSchema::Dialect dialecto() { return {QString(), QStringLiteral("TIMESTAMP(0)")}; }

// "CREATE TABLE name (" -> {"TABLE", "name"}; empty for other statements.
QStringList objeto(const QString& sentencia)
{
    // Only CREATE TABLE and CREATE VIEW match, so a CREATE INDEX yields nothing. The kind is
    // upper-cased, so "create view v_x as ..." gives {"VIEW", "v_x"}.
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+(TABLE|VIEW)\\s+(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sentencia);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toUpper(), m.captured(2)};
}

QStringList nombres(const QString& tipo)
{
    QStringList lista;
    // The names keep the order of tables(), which is creation order.
    for (const QString& s : DemoSchema::tables(dialecto())) {
        const QStringList o = objeto(s);
        if (!o.isEmpty() && o.at(0) == tipo)
            lista << o.at(1);
    }
    return lista;
}

}  // namespace

namespace DemoSchemaPostgre {

QString marca() { return QStringLiteral("ruvanto demo"); }

QStringList preparacion()
{
    QStringList s;
    s << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
    // Overloads taking citext. PostgreSQL picks them for a CITEXT argument, so LTRIM(RTRIM(col))
    // stays case-insensitive. STRICT makes a null argument give null without running the body.
    for (const char* f : {"ltrim", "rtrim"})
        s << QStringLiteral("CREATE OR REPLACE FUNCTION %1(citext) RETURNS citext LANGUAGE sql IMMUTABLE STRICT "
                            "PARALLEL SAFE AS 'SELECT pg_catalog.%1($1::text)::citext'")
                 .arg(QLatin1String(f));
    return s;
}

QStringList borrado()
{
    QStringList s;
    for (const QString& v : nombres(QStringLiteral("VIEW")))
        s << QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(v);
    for (const QString& t : nombres(QStringLiteral("TABLE")))
        s << QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(t);
    return s;
}

QStringList tablas()
{
    // "VARCHAR(40)" becomes "CITEXT" and its length is dropped. A VARCHAR written without a length
    // does not match and is left as it is.
    static const QRegularExpression texto(QStringLiteral("VARCHAR\\(\\d+\\)"), QRegularExpression::CaseInsensitiveOption);
    QStringList s = DemoSchema::tables(dialecto());
    for (QString& sentencia : s)
        sentencia.replace(texto, QStringLiteral("CITEXT"));
    return s;
}

QStringList indices() { return DemoSchema::indexes(dialecto()); }

QStringList nombresTablas() { return nombres(QStringLiteral("TABLE")); }

QStringList nombresVistas() { return nombres(QStringLiteral("VIEW")); }

}  // namespace DemoSchemaPostgre
