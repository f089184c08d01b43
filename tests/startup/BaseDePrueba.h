#pragma once
// A SQLite database file with the settings, users and access-log tables, written
// directly (not through the program) so that tests see exactly what the program did.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTest>
#include <QUuid>
#include <QVariant>

class BaseDePrueba {
public:
    explicit BaseDePrueba(const QString& path) : m_path(path), m_nombre(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot create %s", qPrintable(path));
        ejecutar(QStringLiteral("CREATE TABLE TA_CONFIGURACION (Clave TEXT COLLATE NOCASE PRIMARY KEY, Valor TEXT, "
                                "ValorAux TEXT DEFAULT 'x', Grupo TEXT, PoliticaNegocio BOOLEAN)"));
        ejecutar(QStringLiteral("CREATE TABLE ta_usuarios (nombre TEXT PRIMARY KEY, Administrador INTEGER)"));
        ejecutar(QStringLiteral("CREATE TABLE CONTROL_ACCESO (ID INTEGER, EGRESO TEXT)"));
    }
    ~BaseDePrueba()
    {
        QSqlDatabase::database(m_nombre).close();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    BaseDePrueba(const BaseDePrueba&) = delete;
    BaseDePrueba& operator=(const BaseDePrueba&) = delete;

    QString path() const { return m_path; }
    // The connection string the program opens this file with.
    QString cadena(const QString& password = QStringLiteral("p")) const
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=%2;").arg(m_path, password);
    }

    void ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_nombre));
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(": ") + sql), __FILE__, __LINE__);
    }

    void clave(const QString& clave, const QVariant& valor, const QVariant& aux = QStringLiteral("aux"),
               const QString& grupo = QStringLiteral("G"), bool politica = true)
    {
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo, PoliticaNegocio) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {clave, valor, aux, grupo, politica});
    }

    // The rows of a query, each as its values joined by "|" (Null as "<null>").
    QStringList filas(const QString& sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_nombre));
        QStringList filas;
        if (!q.exec(sql))
            return {QStringLiteral("<error> ") + q.lastError().text()};
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i)
                valores << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            filas << valores.join(QLatin1Char('|'));
        }
        return filas;
    }

private:
    QString m_path;
    QString m_nombre;
};
