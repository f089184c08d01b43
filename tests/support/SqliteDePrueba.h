#pragma once
// A SQLite database file that a test writes and reads directly (not through the program),
// on a connection of its own, so that the test sees exactly what the program did.
#include <QString>
#include <QStringList>
#include <QVariant>

class SqliteDePrueba {
public:
    explicit SqliteDePrueba(const QString& path);  // opens (creates) the file
    ~SqliteDePrueba();                              // closes and removes the connection
    SqliteDePrueba(const SqliteDePrueba&) = delete;
    SqliteDePrueba& operator=(const SqliteDePrueba&) = delete;

    QString path() const { return m_path; }
    QString conexion() const { return m_conexion; }  // the QSqlDatabase connection name

    // Runs a statement with its ?-values bound in order; a failure fails the running test.
    void ejecutar(const QString& sql, const QVariantList& valores = {});
    // A setting of the DATOS group in TA_CONFIGURACION, replacing one of the same key.
    void clave(const QString& clave, const QVariant& valor);
    // The rows of a query, each as its values joined by "|" (Null as "<null>").
    QStringList filas(const QString& sql) const;

private:
    QString m_path;
    QString m_conexion;
};
