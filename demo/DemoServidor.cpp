/*
 * Builds the demo on a PostgreSQL server. It first makes the SQLite demo in a temporary folder and
 * opens that file as the source. Then, inside one transaction on the target, it refuses a database
 * holding objects of the demo's names that are not the demo's, runs the preparation, drops and
 * creates, copies every table's rows with a prepared INSERT, builds the indexes and stamps
 * TA_CONFIGURACION with the mark. That mark is what comprobarQueEsDemo accepts on a later rebuild.
 * Any failure rolls the transaction back and rethrows, so the database keeps its earlier state.
 */
#include "DemoServidor.h"
#include "AppError.h"
#include "Connection.h"
#include "DemoSchemaPostgre.h"
#include "Recordset.h"
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Reported as the source of every error raised in this file.
const QString kFuente = QStringLiteral("Demo");

void ejecutar(Connection& destino, const QString& sql)
{
    QSqlQuery q(destino.database());
    // The target's fail() turns the driver error into the AppError that is thrown.
    if (!q.exec(sql))
        throw destino.fail(q.lastError(), kFuente);
}

// A Null the driver can type: the column's own type, not a text.
QVariant nuloDe(int tipoAdo)
{
    // Codes 3 and 11 both give an int null, and 5 and 131 a double null. Any code not listed gives
    // a string-typed null.
    switch (tipoAdo) {
    case 7: return QVariant(QMetaType::fromType<QDate>());
    case 135: return QVariant(QMetaType::fromType<QDateTime>());
    case 3: case 11: return QVariant(QMetaType::fromType<int>());
    case 20: return QVariant(QMetaType::fromType<qlonglong>());
    case 5: case 131: return QVariant(QMetaType::fromType<double>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

// Refuses a database whose tables or views of the demo's names were not made by the demo.
void comprobarQueEsDemo(Connection& destino, const QString& base)
{
    QStringList nombres;
    // Lower-cased because PostgreSQL stores unquoted names in small letters, and each name is
    // quoted as an SQL literal for the IN list.
    for (const QString& t : DemoSchemaPostgre::nombresTablas() + DemoSchemaPostgre::nombresVistas())
        nombres << QLatin1Char('\'') + t.toLower() + QLatin1Char('\'');
    QSqlQuery q(destino.database());
    q.setForwardOnly(true);
    // Looks only in the current schema. The relkind list covers tables, views, materialized views,
    // partitioned tables and foreign tables, so any of them can block the name.
    const QString sql =
        QStringLiteral("SELECT c.relname, COALESCE(obj_description(c.oid, 'pg_class'), '') FROM pg_class c "
                       "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                       "AND c.relname IN (%1)")
            .arg(nombres.join(QLatin1Char(',')));
    if (!q.exec(sql))
        throw destino.fail(q.lastError(), kFuente);
    QStringList existentes;
    bool marcada = false;
    while (q.next()) {
        existentes << q.value(0).toString();
        // Only a mark on ta_configuracion counts; the same comment on any other object is ignored.
        if (q.value(0).toString() == QLatin1String("ta_configuracion") && q.value(1).toString() == DemoSchemaPostgre::marca())
            marcada = true;
    }
    // An empty database passes. A database holding any demo-named object passes only if
    // ta_configuracion carries the mark; a lone leftover table of a demo name is refused, and the
    // error lists every name found.
    if (!existentes.isEmpty() && !marcada)
        throw AppError(ErrNum::E_FAIL,
                       QStringLiteral("La base \"%1\" ya tiene tablas o vistas que no son de una demostración (%2): "
                                      "la demostración se crea en una base vacía o en una demostración anterior")
                           .arg(base, existentes.join(QStringLiteral(", "))),
                       kFuente);
}

void copiar(Connection& origen, Connection& destino, const QString& tabla)
{
    Recordset rs;
    // Column names and their order come from the source row set, so the target table needs columns
    // of the same names.
    rs.open(QStringLiteral("SELECT * FROM ") + tabla, origen);
    QStringList columnas;
    QStringList marcas;
    QList<QVariant> nulos;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        columnas << rs.field(i).name();
        marcas << QStringLiteral("?");
        nulos << nuloDe(rs.field(i).type());
    }
    QSqlQuery q(destino.database());
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabla, columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))))
        throw destino.fail(q.lastError(), kFuente);
    while (!rs.eof()) {
        for (int i = 0; i < columnas.size(); ++i) {
            const QVariant v = rs.field(i).value();
            // An invalid value is bound as a null of the column's type, so that, for example, a
            // missing date binds as a null QDate rather than as text.
            q.bindValue(i, v.isValid() ? v : nulos.at(i));
        }
        if (!q.exec())
            throw destino.fail(q.lastError(), kFuente);
        rs.moveNext();
    }
}

}  // namespace

namespace DemoServidor {

QString cadenaConexion(const Acceso& acceso)
{
    // Mirrors the string the program builds, including the space before "=" in "Database =".
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + acceso.servidor + QStringLiteral(";Database =") + acceso.base
           + QStringLiteral(";UId=") + acceso.usuario + QStringLiteral(";Pwd=") + acceso.password + QLatin1Char(';');
}

DemoDatabase::Resumen crear(const Acceso& acceso, const DemoOpciones& opciones, CodificadorClave codificador)
{
    Connection destino;
    destino.open(cadenaConexion(acceso));
    // Checked before the SQLite file is built, so a wrong server fails before that work is done.
    if (destino.engine() != Engine::PostgreSQL)
        throw AppError(ErrNum::E_FAIL,
                       QStringLiteral("el servidor \"%1\" no es PostgreSQL: la demostración en un servidor se crea "
                                      "solo en PostgreSQL")
                           .arg(acceso.servidor),
                       kFuente);

    // Declared before origen, so origen is destroyed first and its connection closes before the
    // folder and file are removed.
    QTemporaryDir temporal;
    if (!temporal.isValid())
        throw AppError(ErrNum::PathNotFound, QStringLiteral("No se puede crear una carpeta temporal"), kFuente);
    const QString archivo = temporal.filePath(QStringLiteral("ruvanto.db"));
    const DemoDatabase::Resumen resumen = DemoDatabase::crearArchivo(archivo, opciones, codificador);
    Connection origen;
    // "Server=sqlite" opens the temporary file through the same Connection code used for servers.
    origen.open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + archivo + QLatin1Char(';'));

    // The check runs inside the transaction, so it and the rebuild see the same database.
    destino.beginTrans();
    try {
        comprobarQueEsDemo(destino, acceso.base);
        // Order matters: the extension and functions come before the CITEXT tables, and the drops
        // come before the creates.
        for (const QString& sql : DemoSchemaPostgre::preparacion() + DemoSchemaPostgre::borrado()
                                      + DemoSchemaPostgre::tablas())
            ejecutar(destino, sql);
        for (const QString& tabla : DemoSchemaPostgre::nombresTablas())
            copiar(origen, destino, tabla);
        // The indexes come after the rows, so the load does not update them on every insert.
        for (const QString& sql : DemoSchemaPostgre::indices())
            ejecutar(destino, sql);
        // Written before the commit, so a rollback removes the mark together with everything else.
        ejecutar(destino, QStringLiteral("COMMENT ON TABLE TA_CONFIGURACION IS '%1'").arg(DemoSchemaPostgre::marca()));
        destino.commitTrans();
    } catch (...) {
        // A failed rollback is swallowed, so the original exception is the one that propagates.
        try {
            destino.rollbackTrans();
        } catch (const AppError&) {
            // The connection is gone: the server dropped the transaction with it.
        }
        throw;
    }
    return resumen;
}

}  // namespace DemoServidor
