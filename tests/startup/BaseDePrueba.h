#pragma once
// A SQLite database file with the settings, users and access-log tables (and, empty, the
// other tables the start looks for), written
// directly (not through the program) so that tests see exactly what the program did.
#include "SqliteDePrueba.h"
#include <QString>
#include <QVariant>

class BaseDePrueba : public SqliteDePrueba {
public:
    explicit BaseDePrueba(const QString& path) : SqliteDePrueba(path)
    {
        ejecutar(QStringLiteral("CREATE TABLE TA_CONFIGURACION (Clave TEXT COLLATE NOCASE PRIMARY KEY, Valor TEXT, "
                                "ValorAux TEXT DEFAULT 'x', Grupo TEXT, PoliticaNegocio BOOLEAN)"));
        ejecutar(QStringLiteral("CREATE TABLE ta_usuarios (nombre TEXT PRIMARY KEY, Administrador INTEGER)"));
        ejecutar(QStringLiteral("CREATE TABLE CONTROL_ACCESO (ID INTEGER, EGRESO TEXT)"));
        // The rest of what the program reads, so that the start finds a sales database.
        for (const char* tabla : {"V_TA_CPTE", "v_ta_vendedores", "V_MV_CPTE", "V_mv_CpteInsumos", "MA_CUENTASADIC"})
            ejecutar(QStringLiteral("CREATE TABLE %1 (Id INTEGER)").arg(QLatin1String(tabla)));
    }

    // The connection string the program opens this file with.
    QString cadena(const QString& password = QStringLiteral("p")) const
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=%2;").arg(path(), password);
    }

    // A new settings row with every column given (a repeated key fails the test).
    void clave(const QString& clave, const QVariant& valor, const QVariant& aux = QStringLiteral("aux"),
               const QString& grupo = QStringLiteral("G"), bool politica = true)
    {
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo, PoliticaNegocio) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {clave, valor, aux, grupo, politica});
    }
};
