/*
 * Wraps one INSERT prepared in the constructor, with one named mark per column. fila binds the
 * values and executes the insert, and any prepare or exec failure throws AppError carrying the
 * driver's message and the table name.
 */
#include "DemoInsercion.h"
#include "AppError.h"
#include <QSqlError>

DemoInsercion::DemoInsercion(const QSqlDatabase& db, const QString& tabla, const QStringList& columnas)
    : m_query(db), m_tabla(tabla)
{
    // Named marks, made once: binding by position makes Qt build a name for every value.
    for (int i = 0; i < columnas.size(); ++i)
        m_marcas << QStringLiteral(":v%1").arg(i);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabla, columnas.join(QLatin1Char(',')), m_marcas.join(QLatin1Char(',')));
    if (!m_query.prepare(sql))
        throw AppError(ErrNum::E_FAIL, m_query.lastError().text(), QStringLiteral("Demo ") + tabla);
}

void DemoInsercion::fila(std::initializer_list<QVariant> valores)
{
    int i = 0;
    // Values bind by their position in the list to :v0, :v1 ..., so they must come in the
    // constructor's column order.
    for (const QVariant& v : valores)
        m_query.bindValue(m_marcas.at(i++), v);
    ejecutar();
}

void DemoInsercion::fila(const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        m_query.bindValue(m_marcas.at(i), valores.at(i));
    ejecutar();
}

void DemoInsercion::ejecutar()
{
    if (!m_query.exec())
        throw AppError(ErrNum::E_FAIL, m_query.lastError().text(), QStringLiteral("Demo ") + m_tabla);
}
