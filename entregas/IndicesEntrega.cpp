/*
 * For each index the delivery statements need, asks the connected engine whether that statement
 * would search an index or read a whole table, and can create the indexes that are missing.
 * necesarios lists the indexes together with the statements that create them on the given engine.
 * comprobar runs the engine's own probe for each index and turns any AppError into an unknown
 * state with its reason. avisoGeneracion builds a generation's warning from those results.
 * crearFaltantes runs the creating statements of every missing index in one transaction. Every
 * probe sends its text through filas, which traces it.
 */
#include "IndicesEntrega.h"
#include "AppError.h"
#include "Connection.h"
#include "SqlTrace.h"
#include <QSqlError>
#include <QSqlQuery>

namespace IndicesEntrega {
namespace {
// The statements as the delivery work sends them, with a value where it writes one in.
const QString kClave = QStringLiteral("SELECT TOP 1 * FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) ='0'");
// catalogo tells the indexes apart by comparing Indice::sentencia with these exact texts, so
// necesarios and catalogo must keep using the same constants.
const QString kLineas = QStringLiteral(
    "Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = '0' and idcomprobante = '0'");
const QString kComprobante = QStringLiteral("select * from v_mv_cpte where tc = '0' and idcomprobante = '0'");

// The rows of a statement sent as it stands, traced as every statement the program sends.
QStringList filas(Connection& conexion, const QString& sql, int columna)
{
    // The statement is traced before it runs, so a probe that fails still shows in the trace.
    if (SqlTrace::enabled())
        SqlTrace::record(sql);
    QSqlQuery q(conexion.database());
    q.setForwardOnly(true);
    // A failure becomes an AppError; comprobar turns it into an unknown state carrying its
    // description.
    if (!q.exec(sql))
        throw AppError(ErrNum::ErrorsInCommand, q.lastError().text(), QStringLiteral("IndicesEntrega"));
    QStringList valores;
    while (q.next())
        valores.append(q.value(columna).toString());
    return valores;
}

// SQLite: the plan reads a table from end to end ("SCAN t", or "SCAN t USING COVERING
// INDEX", a whole index) instead of searching it.
Estado sqlite(Connection& conexion, const QString& sentencia)
{
    // Column 3 of EXPLAIN QUERY PLAN is each step's detail text. A single step such as "SCAN
    // ma_cuentasadic" marks the index as missing, while a "SEARCH ... USING INDEX" step does not.
    for (const QString& paso : filas(conexion, QStringLiteral("EXPLAIN QUERY PLAN ") + conexion.adaptSql(sentencia), 3))
        if (paso.startsWith(QLatin1String("SCAN ")))
            return Estado::Falta;
    return Estado::Presente;
}

// PostgreSQL: with sequential scans priced out the planner still picks one only when no
// index serves (a small table is read whole either way, whatever its indexes).
Estado postgresql(Connection& conexion, const QString& sentencia)
{
    // The setting stays on the session, so it is reset both when the plan fails and after a normal
    // plan. Without the reset, later statements on this connection would be planned with
    // sequential scans priced out.
    filas(conexion, QStringLiteral("SET enable_seqscan = off"), 0);
    QStringList plan;
    try {
        plan = filas(conexion, QStringLiteral("EXPLAIN ") + conexion.adaptSql(sentencia), 0);
    } catch (const AppError&) {
        filas(conexion, QStringLiteral("RESET enable_seqscan"), 0);
        throw;
    }
    filas(conexion, QStringLiteral("RESET enable_seqscan"), 0);
    // EXPLAIN returns one text row per plan node, and any "Seq Scan" node counts as missing.
    for (const QString& paso : plan)
        if (paso.contains(QLatin1String("Seq Scan")))
            return Estado::Falta;
    return Estado::Presente;
}

// SQL Server: an index of the table whose first key is the computed column of the trimmed
// code, or whose first two keys are the voucher's type and number. A view's indexes are on
// the tables under it: the catalog cannot tell from here (-1).
QString catalogo(const Indice& indice)
{
    // Each index is joined to its first key column, and the other conditions below build on that
    // join.
    const QString deLaTabla = QStringLiteral(
        "FROM sys.indexes i JOIN sys.index_columns a ON a.object_id = i.object_id AND a.index_id = i.index_id "
        "AND a.key_ordinal = 1 ");
    QString objeto;
    QString condicion;
    // The customers' key index is recognised by a computed column whose definition, lowercased and
    // stripped of blanks and brackets, contains ltrim(rtrim(codigo)). For example,
    // [LTRIM]([RTRIM]([Codigo])) matches.
    if (indice.sentencia == kClave) {
        objeto = QStringLiteral("MA_CUENTASADIC");
        condicion = deLaTabla
                    + QStringLiteral("JOIN sys.computed_columns c ON c.object_id = a.object_id AND c.column_id = a.column_id "
                                     "WHERE i.object_id = OBJECT_ID('MA_CUENTASADIC') AND REPLACE(REPLACE(REPLACE(LOWER("
                                     "c.definition), ' ', ''), '[', ''), ']', '') LIKE '%ltrim(rtrim(codigo))%'");
    } else {
        // Any sentencia other than kClave and kLineas is taken to be the voucher lookup on
        // V_MV_CPTE. Its first two keys must be tc and idcomprobante, in either order.
        objeto = indice.sentencia == kLineas ? QStringLiteral("V_mv_CpteInsumos") : QStringLiteral("V_MV_CPTE");
        condicion = deLaTabla
                    + QStringLiteral("JOIN sys.index_columns b ON b.object_id = i.object_id AND b.index_id = i.index_id "
                                     "AND b.key_ordinal = 2 WHERE i.object_id = OBJECT_ID('%1') AND "
                                     "LOWER(COL_NAME(a.object_id, a.column_id)) + ',' + LOWER(COL_NAME(b.object_id, "
                                     "b.column_id)) IN ('tc,idcomprobante', 'idcomprobante,tc')")
                          .arg(objeto);
    }
    // The CASE gives -1 for a view before anything is counted; otherwise it gives the number of
    // matching indexes.
    return QStringLiteral("SELECT CASE WHEN OBJECTPROPERTY(OBJECT_ID('%1'), 'IsView') = 1 THEN -1 ELSE (SELECT COUNT(*) ")
               .arg(objeto)
           + condicion + QStringLiteral(") END");
}

Estado sqlServer(Connection& conexion, const Indice& indice)
{
    const int n = filas(conexion, catalogo(indice), 0).value(0).toInt();
    // -1 means unknown (a view), 0 means missing, and any larger count means present.
    return n < 0 ? Estado::Desconocido : n > 0 ? Estado::Presente : Estado::Falta;
}
}  // namespace

QList<Indice> necesarios(Engine engine)
{
    Indice clave{QStringLiteral("IX_MA_CUENTASADIC_CODIGO_RECORTADO"),
                 QStringLiteral("la búsqueda de la clave del cliente por LTRIM(RTRIM(Codigo)) en MA_CUENTASADIC"), kClave,
                 {QStringLiteral("CREATE INDEX IX_MA_CUENTASADIC_CODIGO_RECORTADO ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))")},
                 true};
    // On SQL Server there are two statements, which crearFaltantes runs in order: the computed
    // column has to exist before it can be indexed.
    if (engine == Engine::SqlServer) {
        // The optimizer matches the expression to an indexed computed column.
        clave.crear = QStringList{
            QStringLiteral("ALTER TABLE MA_CUENTASADIC ADD CodigoRecortado AS LTRIM(RTRIM(Codigo))"),
            QStringLiteral("CREATE INDEX IX_MA_CUENTASADIC_CODIGO_RECORTADO ON MA_CUENTASADIC (CodigoRecortado)")};
    }
    const Indice lineas{QStringLiteral("IX_V_MV_CPTEINSUMOS_TC_NUMERO"),
                        QStringLiteral("la suma de las líneas de cada comprobante por Tc e IdComprobante en V_mv_CpteInsumos"),
                        kLineas,
                        {QStringLiteral("CREATE INDEX IX_V_MV_CPTEINSUMOS_TC_NUMERO ON V_mv_CpteInsumos (Tc, IdComprobante)")},
                        true};
    // Only the voucher lookup is left out of a generation's check; it is asked about only when
    // every index is requested.
    const Indice comprobante{
        QStringLiteral("IX_V_MV_CPTE_TC_NUMERO"),
        QStringLiteral("la búsqueda de cada comprobante por Tc e IdComprobante en V_MV_CPTE (lectura de la Palm, entregas)"),
        kComprobante,
        {QStringLiteral("CREATE INDEX IX_V_MV_CPTE_TC_NUMERO ON V_MV_CPTE (Tc, IdComprobante)")},
        false};
    // This order is the order of comprobar's results and of the uses named in the warning.
    return {clave, lineas, comprobante};
}

QList<Comprobacion> comprobar(Connection& conexion, bool soloGeneracion)
{
    QList<Comprobacion> resultado;
    // necesarios is called with the connection's own engine, so on SQL Server both the check and
    // the creation use its two-statement form.
    for (const Indice& indice : necesarios(conexion.engine())) {
        if (soloGeneracion && !indice.alGenerar)
            continue;
        Comprobacion c{indice, Estado::Desconocido, QString()};
        try {
            switch (conexion.engine()) {
            case Engine::SQLite: c.estado = sqlite(conexion, indice.sentencia); break;
            case Engine::PostgreSQL: c.estado = postgresql(conexion, indice.sentencia); break;
            case Engine::SqlServer: c.estado = sqlServer(conexion, indice); break;
            // Other engines are not asked: their state stays unknown, with this reason.
            default: c.motivo = QStringLiteral("este motor no se consulta"); break;
            }
            // An unknown state with no reason can only come from sqlServer's -1, since the other
            // two probes never return Desconocido.
            if (c.estado == Estado::Desconocido && c.motivo.isEmpty())
                c.motivo = QStringLiteral("es una vista: el índice va en la tabla de abajo");
        } catch (const AppError& e) {
            c.estado = Estado::Desconocido;
            c.motivo = e.description;
        }
        resultado.append(c);
    }
    return resultado;
}

QString avisoGeneracion(const QList<Comprobacion>& comprobaciones)
{
    QStringList faltan;
    QStringList sentencias;
    for (const Comprobacion& c : comprobaciones) {
        // Unknown indexes are not mentioned, so a view or an engine that is not asked produces no
        // warning.
        if (c.estado != Estado::Falta || !c.indice.alGenerar)
            continue;
        faltan.append(c.indice.uso);
        // Each index's statements become one item ending in ';', for example "ALTER TABLE ...;
        // CREATE INDEX ...;" on SQL Server.
        sentencias.append(c.indice.crear.join(QStringLiteral("; ")) + QLatin1Char(';'));
    }
    if (faltan.isEmpty())
        return QString();
    const QString texto = faltan.size() == 1
                              ? QStringLiteral("Falta un índice para %1: cada comprobante lee la tabla entera. Créelo con %2 "
                                               "(o con \"ruvanto indices --crear\").")
                              : QStringLiteral("Faltan índices para %1: cada comprobante lee tablas enteras. Créelos con %2 "
                                               "(o con \"ruvanto indices --crear\").");
    // Two missing uses read "para A y para B"; the creating statements follow, separated by
    // blanks.
    return texto.arg(faltan.join(QStringLiteral(" y para ")), sentencias.join(QLatin1Char(' ')));
}

QString crearFaltantes(Connection& conexion, const QList<Comprobacion>& comprobaciones)
{
    QString sentencia;
    try {
        conexion.beginTrans();
        for (const Comprobacion& c : comprobaciones) {
            if (c.estado != Estado::Falta)
                continue;
            for (const QString& s : c.indice.crear) {
                // sentencia keeps the last statement tried, which is the one named in the returned
                // text if it fails.
                sentencia = s;
                conexion.execute(s);
            }
        }
        conexion.commitTrans();
    } catch (const AppError& e) {
        // A rollback is tried only while a transaction is open, and its own failure is swallowed
        // so that the first refusal is the one returned.
        try {
            if (conexion.inTransaction())
                conexion.rollbackTrans();
        } catch (const AppError&) {
            // The connection is gone: nothing it held was committed.
        }
        // The returned text names the statement that failed and the engine's reason; an empty
        // return means every creation ran.
        return sentencia + QStringLiteral(": ") + e.description;
    }
    return QString();
}
}  // namespace IndicesEntrega
