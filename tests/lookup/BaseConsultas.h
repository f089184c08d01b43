#pragma once
// A small SQLite database of the tables the lookups read, in a temporary program
// folder, opened by the shared database object; the lookup request and the database
// object are released again when the fixture ends, so each test reads its settings anew.
#include "DB_Dll.h"
#include "Lib_ClsCons3.h"
#include "SqliteDePrueba.h"
#include "TempFolder.h"
#include <QTest>

class BaseConsultas {
public:
    BaseConsultas() : m_base(m_carpeta.file(QStringLiteral("ventas.db")))
    {
        liberar();
        const char* const tablas[] = {
            "CREATE TABLE TA_CONFIGURACION (Clave VARCHAR(50) COLLATE NOCASE PRIMARY KEY, Valor VARCHAR(255), "
            "ValorAux VARCHAR(255), Grupo VARCHAR(50), PoliticaNegocio SMALLINT DEFAULT 0)",
            "CREATE TABLE V_TA_VENDEDORES (IdVendedor VARCHAR(4) PRIMARY KEY, Nombre VARCHAR(50), IdZona INTEGER)",
            "CREATE TABLE VT_CLIENTES (CODIGO VARCHAR(15) PRIMARY KEY, RAZON_SOCIAL VARCHAR(60), CONTACTO VARCHAR(60), "
            "Dada_De_Baja SMALLINT NOT NULL DEFAULT 0)",
            "CREATE TABLE VT_MA_ARTICULOS (IDARTICULO VARCHAR(25) PRIMARY KEY, DESCRIPCION VARCHAR(60), "
            "PUNTOPEDIDO DECIMAL(18,2), Stock DECIMAL(18,2), SUSPENDIDO SMALLINT NOT NULL DEFAULT 0, PRECIO1 DECIMAL(18,2))",
            "CREATE TABLE TA_PRODUCTOS (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(10), DESCRIPCION VARCHAR(200), PRECIO DECIMAL(18,2))",
            "CREATE TABLE V_TA_FAMILIAS (IDFAMILIA VARCHAR(15) PRIMARY KEY, Descripcion VARCHAR(50))",
            "CREATE TABLE MA_POSICIONES (IDPOSICION VARCHAR(15) PRIMARY KEY, DESCRIPCION VARCHAR(60))",
            "CREATE TABLE TA_CCOSTO (CODIGO VARCHAR(15) PRIMARY KEY, DESCRIPCION VARCHAR(60))",
            "CREATE TABLE V_MV_FALTANTES (FechaHora DATETIME, IdArticulo VARCHAR(25), Descripcion VARCHAR(60), "
            "Usuario VARCHAR(30))",
        };
        for (const char* sql : tablas)
            ejecutar(QString::fromLatin1(sql));
    }
    ~BaseConsultas() { liberar(); }
    BaseConsultas(const BaseConsultas&) = delete;
    BaseConsultas& operator=(const BaseConsultas&) = delete;

    TempFolder& carpeta() { return m_carpeta; }
    QString archivo() const { return m_base.path(); }

    // Opens the shared database object on the file, as user "ana", logging every statement.
    DB_Dll& abrir()
    {
        DB_Dll& db = DB_Dll::instance();
        db.gUsuario = QStringLiteral("ana");
        db.OpenServerADODB(false, 3,
                           QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + archivo()
                               + QStringLiteral(";UId=ana;Pwd=;"),
                           false);
        if (!db.gOpenFlag)
            QTest::qFail("the test database did not open", __FILE__, __LINE__);
        db.gRegistrarSentencias = true;
        return db;
    }

    void ejecutar(const QString& sql, const QVariantList& valores = {}) { m_base.ejecutar(sql, valores); }
    void clave(const QString& clave, const QVariant& valor) { m_base.clave(clave, valor); }
    QStringList filas(const QString& sql) const { return m_base.filas(sql); }

    // The usual rows: three sellers, four customers (one struck off), four articles.
    void sembrar()
    {
        ejecutar(QStringLiteral("INSERT INTO V_TA_VENDEDORES VALUES ('   1', 'Perez Juan', 3), ('   2', 'Gomez Ana', 1), "
                                "('  12', 'pereyra Luis', 3)"));
        ejecutar(QStringLiteral("INSERT INTO VT_CLIENTES VALUES ('C001', 'Rodriguez SA', 'Marta', 0), "
                                "('C002', 'Garcia Hnos', 'Pedro', 0), ('C003', 'Rodas SRL', 'Luis', 0), "
                                "('C004', 'Romero Baja', 'Ana', 1)"));
        ejecutar(QStringLiteral("INSERT INTO VT_MA_ARTICULOS VALUES ('A1', 'Gaseosa', 0, 5, 0, 10), "
                                "('A2', 'Agua', 5, 6, 0, 20), ('A3', 'Jugo', 5, 4, 0, 30), ('A4', 'Soda', 5, 5, 0, 40)"));
    }

private:
    static void liberar()
    {
        Lib_ClsCons3::release();
        DB_Dll::release();
    }

    TempFolder m_carpeta;
    SqliteDePrueba m_base;  // after the folder it lives in
};
