/*
 * Builds a new search statement in three steps: the shown statement is cut before its ORDER BY,
 * one LIKE condition is joined with "where" or "and", and the ORDER BY tail is put back.
 */
#include "NuevaBusqueda.h"
#include "SqlText.h"
#include "Utiles.h"

namespace NuevaBusqueda {
namespace {
// Splits off the ORDER BY tail; sqlActual keeps what the new condition follows.
void separarOrden(const QString& sql, QString& sqlActual, QString& ordenSQL)
{
    ordenSQL.clear();
    // When there is no "order by", sqlActual keeps what the caller passed and the tail is empty.
    const int orden = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    if (orden >= 0) {
        ordenSQL = sql.mid(orden);
        sqlActual = sql.left(orden);
    }
}

QString unirCon(const QString& sql)
{
    // This checks the full statement, tail included, not sqlActual.
    return sql.contains(QLatin1String("where"), Qt::CaseInsensitive) ? QStringLiteral(" and ")
                                                                      : QStringLiteral(" where ");
}
}  // namespace

QString lista(const QString& sql, QString& sqlActual, QString& ordenSQL, const QString& columna,
              const QString& texto, bool usaLike)
{
    separarOrden(sql, sqlActual, ordenSQL);
    QString prefijo;
    if (sqlActual.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        prefijo = QStringLiteral("stk_ma_articulos.");
    // With both prefixes present, the one checked last wins.
    if (sqlActual.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        prefijo = QStringLiteral("v_ma_articulos.");
    const QString inicio = sqlActual + unirCon(sql) + prefijo + columna;
    if (usaLike)
        return inicio + QStringLiteral(" like '%") + SqlText::quote(texto) + QStringLiteral("%' ") + ordenSQL;
    // For example, "ab*cd" gives like 'ab%cd%'.
    const QString comodines = Utiles::Reemplazar(texto, QStringLiteral("*"), QStringLiteral("%"));
    return inicio + QStringLiteral(" like '") + SqlText::quote(comodines) + QStringLiteral("%' ") + ordenSQL;
}

QString arbol(const QString& sql, QString& sqlActual, QString& ordenSQL, const QString& texto)
{
    separarOrden(sql, sqlActual, ordenSQL);
    return sqlActual + unirCon(sql) + QStringLiteral("Descripcion like '%") + SqlText::quote(texto)
        + QStringLiteral("%' ") + ordenSQL;
}
}  // namespace NuevaBusqueda
