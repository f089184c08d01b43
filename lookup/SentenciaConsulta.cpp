/*
 * Builds the SELECT TOP statement of a lookup from a query-definition record or from a table's
 * column list, with helpers for the condition, the row limit and the articles view. Both builders
 * fill campoBusqueda when it is empty and then use it as their ORDER BY. The condition and the
 * columns are joined as plain text.
 */
#include "SentenciaConsulta.h"
#include "Utiles.h"
#include <QRegularExpression>

namespace SentenciaConsulta {
namespace {
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Columns that never help to pick a row.
bool omitida(const QString& columna)
{
    return igual(columna, "ID") || igual(columna, "FECHAHORA_MODIFICACION") || igual(columna, "FECHAHORA_GRABACION");
}

bool descriptiva(const QString& columna)
{
    return igual(columna, "DESCRIPCION") || igual(columna, "NOMBRE") || igual(columna, "DETALLE");
}
}  // namespace

QString condicion(const QString& where)
{
    // For example, "a=1" becomes " (a=1) ", while "(a=1)" and "x" stay as they are; the "(" test
    // is made on the untrimmed text.
    if (where.trimmed().size() > 1 && !where.startsWith(QLatin1Char('(')))
        return QStringLiteral(" (") + where + QStringLiteral(") ");
    return where;
}

int limiteFilas(const QString& topConsArt)
{
    const long long n = Utiles::ValorEntero(topConsArt);
    return n == 0 ? 1000 : static_cast<int>(n);
}

QString conVistaArticulos(const QString& sql)
{
    if (!sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive))
        return sql;
    return Utiles::ReemplazarTexto(sql, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
}

std::optional<QString> desdeMascara(const Def_QConsulta& registro, int limite, QString& campoBusqueda,
                                    const QString& where)
{
    QString tabla = registro.tablaLimpia();
    // For example, "|DESCRIPCION|IDARTICULO|" becomes "DESCRIPCION,IDARTICULO" once one leading
    // and one trailing comma are removed.
    QString columnas = Utiles::Reemplazar(registro.camposLimpios(), QStringLiteral("|"), QStringLiteral(",")).trimmed();
    if (columnas.startsWith(QLatin1Char(',')))
        columnas.remove(0, 1);
    if (columnas.endsWith(QLatin1Char(',')))
        columnas.chop(1);
    if (columnas.isEmpty())
        columnas = QStringLiteral("*");

    if (campoBusqueda.isEmpty()) {
        // A list with no comma (a single column, or "*") has no first column to take.
        const int coma = columnas.indexOf(QLatin1Char(','));
        if (coma < 0)
            return std::nullopt;
        campoBusqueda = columnas.left(coma);
    }

    // The record's own filter wins over the caller's condition. The table's default applies only
    // when both are blank.
    QString w = registro.filtroLimpio();
    if (w.isEmpty() && !where.trimmed().isEmpty())
        w = where;

    QString predeterminada;
    if (igual(tabla, "VT_CLIENTES") || igual(tabla, "VT_PROVEEDORES")) {
        predeterminada = QStringLiteral("Dada_De_Baja = 0");
    } else if (igual(tabla, "V_MA_ARTICULOS")) {
        // The articles view is swapped for VT_MA_ARTICULOS here as well.
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        predeterminada = QStringLiteral("SUSPENDIDO = 0");
    }
    if (!predeterminada.isEmpty() && w.trimmed().isEmpty())
        w = predeterminada;

    QString sql = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + columnas
        + QStringLiteral(" FROM ") + tabla;
    if (!w.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ");
    // A condition made only of blanks is appended without WHERE.
    sql += w;
    if (!campoBusqueda.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + campoBusqueda;
    return sql;
}

QString desdeColumnas(const QString& tabla, const QStringList& columnas, int limite, QString& campoBusqueda,
                      const QString& where)
{
    QString lista;
    QString elegida;
    for (const QString& columna : columnas) {
        if (omitida(columna))
            continue;
        // Each column goes in front: the list holds them in the reverse of the table's order.
        lista = columna + QLatin1Char(',') + lista;
        // For example, the columns ID, CODIGO, NOMBRE, PRECIO give "PRECIO,NOMBRE,CODIGO" with
        // NOMBRE as the chosen column: CODIGO is taken first, NOMBRE replaces it, and PRECIO does
        // not.
        if (elegida.isEmpty() || descriptiva(columna))
            elegida = columna;
    }
    if (campoBusqueda.isEmpty())
        campoBusqueda = elegida;
    if (lista.isEmpty())
        lista = QStringLiteral(" * ");
    else
        lista.chop(1);

    QString sql = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + lista
        + QStringLiteral(" FROM ") + tabla;
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // A table of skipped columns only has nothing to order by.
    if (!campoBusqueda.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + campoBusqueda;
    return sql;
}

int tope(const QString& sql)
{
    // Only a TOP at the very start counts. "select distinct top 50 a" gives 50, while a TOP inside
    // a subquery gives 0.
    static const QRegularExpression top(QStringLiteral(R"(^\s*SELECT\s+(?:DISTINCT\s+)?TOP\s+(\d+)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
}  // namespace SentenciaConsulta
