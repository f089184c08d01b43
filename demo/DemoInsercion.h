#pragma once
// One prepared INSERT, run once per row; a failing row raises AppError naming the table.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

class DemoInsercion {
public:
    DemoInsercion(const QSqlDatabase& db, const QString& tabla, const QStringList& columnas);
    void fila(std::initializer_list<QVariant> valores);
    void fila(const QVariantList& valores);

private:
    void ejecutar();
    QSqlQuery m_query;
    QString m_tabla;
    QStringList m_marcas;  // :v0, :v1 ...
};
