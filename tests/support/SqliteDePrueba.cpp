/*
 * Opens a SQLite file on a connection named by a fresh UUID, so it does not clash with the
 * program's connections or another instance. Statements and queries run through that connection,
 * and the destructor closes it and then removes it.
 */
#include "SqliteDePrueba.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

SqliteDePrueba::SqliteDePrueba(const QString& path) : m_path(path), m_conexion(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexion);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("cannot create %s", qPrintable(path));
}

SqliteDePrueba::~SqliteDePrueba()
{
    // Passing false fetches the connection without opening it again just to close it.
    QSqlDatabase::database(m_conexion, false).close();
    QSqlDatabase::removeDatabase(m_conexion);
}

void SqliteDePrueba::ejecutar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(": ") + sql), __FILE__, __LINE__);
}

void SqliteDePrueba::clave(const QString& clave, const QVariant& valor)
{
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES (?, ?, 'DATOS')"),
             {clave, valor});
}

QStringList SqliteDePrueba::filas(const QString& sql) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    QStringList filas;
    // A failing query comes back as one row starting with "<error>" instead of failing the test,
    // so the error shows up in a comparison.
    if (!q.exec(sql))
        return {QStringLiteral("<error> ") + q.lastError().text()};
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        // A row holding 3, NULL and "a" becomes "3|<null>|a".
        filas << valores.join(QLatin1Char('|'));
    }
    return filas;
}
