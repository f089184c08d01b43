/*
 * Owns a temporary program folder and a SQLite file inside it. The constructor creates the
 * handheld cycle's tables, an administrator and the types FA and RE, and points
 * ModGlobal::gTablaConfiguracion at TA_CONFIGURACION; the destructor releases the shared DB_Dll
 * and clears that global again. conectar opens DB_Dll on the file, the row helpers write straight
 * through SqliteDePrueba, and leer, escribir and testigos inspect the files the program leaves.
 * Copying is disabled because the destructor resets global state.
 */
#pragma once
// A sales database for the handheld cycle's tests: the tables of the cycle (as the demo
// database declares them) in a SQLite file of a temporary program folder, filled with the
// few sellers, customers, vouchers and lines a test names, and the database object
// connected to it. Rows are written and
// read directly (not through the program), so a test sees exactly what the program did.
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "SqliteDePrueba.h"
#include "TempFolder.h"
#include <QDir>
#include <QFile>
#include <QTest>

class IntercambioPrueba {
public:
    // m_base is built from m_tmp, which works only because m_tmp is declared first and members are
    // initialised in declaration order.
    IntercambioPrueba() : m_base(m_tmp.file(QStringLiteral("ventas.db")))
    {
        const char* const tablas[] = {
            "CREATE TABLE TA_CONFIGURACION (Clave VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Valor VARCHAR(255) COLLATE NOCASE, ValorAux VARCHAR(255) COLLATE NOCASE, Grupo VARCHAR(50) COLLATE "
            "NOCASE, "
            "PoliticaNegocio SMALLINT DEFAULT 0)",
            "CREATE TABLE ta_usuarios (nombre VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Administrador SMALLINT NOT NULL DEFAULT 0)",
            "CREATE TABLE CONTROL_ACCESO (ID INTEGER NOT NULL PRIMARY KEY, Usuario VARCHAR(30) COLLATE NOCASE, "
            "INGRESO DATETIME, EGRESO DATETIME)",
            "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Descripcion VARCHAR(50) COLLATE NOCASE, SISTEMA VARCHAR(20) COLLATE NOCASE)",
            "CREATE TABLE v_ta_vendedores (IdVendedor VARCHAR(4) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Nombre VARCHAR(50) COLLATE NOCASE)",
            "CREATE TABLE MA_CUENTASADIC (Codigo VARCHAR(15) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Clave VARCHAR(30) COLLATE NOCASE)",
            "CREATE TABLE V_MV_CPTE (Id INTEGER NOT NULL PRIMARY KEY, Tc VARCHAR(4) COLLATE NOCASE NOT NULL, "
            "IdComprobante VARCHAR(13) COLLATE NOCASE NOT NULL, Fecha DATE NOT NULL, "
            "Cuenta VARCHAR(15) COLLATE NOCASE NOT NULL, Nombre VARCHAR(60) COLLATE NOCASE, "
            "Domicilio VARCHAR(60) COLLATE NOCASE, Localidad VARCHAR(60) COLLATE NOCASE, "
            "IdVendedor VARCHAR(4) COLLATE NOCASE NOT NULL, Importe DECIMAL(18,2) NOT NULL DEFAULT 0, "
            "Kg DECIMAL(18,3) NOT NULL DEFAULT 0, BL DECIMAL(18,2) NOT NULL DEFAULT 0, "
            "M3 DECIMAL(18,4) NOT NULL DEFAULT 0, FechaEntrega DATETIME)",
            "CREATE TABLE V_mv_CpteInsumos (Tc VARCHAR(4) COLLATE NOCASE NOT NULL, "
            "IdComprobante VARCHAR(13) COLLATE NOCASE NOT NULL, IdArticulo VARCHAR(25) COLLATE NOCASE NOT NULL, "
            "Descripcion VARCHAR(60) COLLATE NOCASE, Cantidad DECIMAL(18,3) NOT NULL DEFAULT 0)",
        };
        for (const char* sql : tablas)
            ejecutar(QString::fromLatin1(sql));
        ejecutar(QStringLiteral("INSERT INTO ta_usuarios VALUES ('admin', 1)"));
        ejecutar(QStringLiteral("INSERT INTO V_TA_CPTE VALUES ('FA', 'Factura A', 'VENTAS')"));
        ejecutar(QStringLiteral("INSERT INTO V_TA_CPTE VALUES ('RE', 'Remito', 'VENTAS')"));
        // Program code that reads configuration takes its table name from this global.
        ModGlobal::gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    }
    ~IntercambioPrueba()
    {
        // The destructor body runs before the members are destroyed, so the shared database object
        // is released while the file still exists.
        DB_Dll::release();
        ModGlobal::gTablaConfiguracion.clear();
    }
    // A copy would release the shared database object and clear the global a second time.
    IntercambioPrueba(const IntercambioPrueba&) = delete;
    IntercambioPrueba& operator=(const IntercambioPrueba&) = delete;

    const TempFolder& tmp() const { return m_tmp; }
    QString archivoBase() const { return m_base.path(); }
    // The command-line parameters that open the program on this database.
    QString parametros() const
    {
        return QStringLiteral("@Server=sqlite; @DbName=%1; @Usuario=admin; @Password=;").arg(archivoBase());
    }
    // Connects the shared database object, as the start-up does.
    void conectar()
    {
        DB_Dll& db = DB_Dll::instance();
        // The string is shaped like an SQL Server one, with sqlite as Server and the file as
        // Database.
        db.OpenServerADODB(
            false, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=admin;Pwd=;").arg(archivoBase()),
            false);
        // A failing QVERIFY here returns only from conectar, so the calling test goes on unless it
        // checks for failure itself.
        QVERIFY(db.gOpenFlag && db.gCnn && db.gCnn->state() == 1);
    }

    void ejecutar(const QString& sql, const QVariantList& valores = {}) { m_base.ejecutar(sql, valores); }
    QStringList filas(const QString& sql) const { return m_base.filas(sql); }
    // With no rows this gives an empty string, because value(0) is out of range.
    QString valor(const QString& sql) const { return filas(sql).value(0); }

    // A seller (code as stored: right-aligned in four) with its exchange folder, when given.
    void vendedor(const QString& codigo, const QString& nombre, const QString& carpeta = QString())
    {
        ejecutar(QStringLiteral("INSERT INTO v_ta_vendedores (IdVendedor, Nombre) VALUES (?, ?)"), {codigo, nombre});
        // Only a null string skips the setting, so an explicit empty folder is still written. For
        // example, code "   1" writes QUVA_VDOR_1.
        if (!carpeta.isNull())
            ajuste(QStringLiteral("QUVA_VDOR_") + codigo.trimmed(), carpeta);
    }
    void ajuste(const QString& clave, const QString& valor) { m_base.clave(clave, valor); }
    // A customer's stored key (Null for none).
    void cliente(const QString& codigo, const QVariant& clave)
    {
        // Pass a null QVariant to store Null, meaning the customer has no key.
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, Clave) VALUES (?, ?)"), {codigo, clave});
    }
    struct Comprobante {
        int id;
        QString tc, numero, fecha;  // fecha as yyyy-mm-dd
        QString cuenta, nombre, domicilio, localidad, vendedor;
        // It defaults to Null, meaning the voucher is still pending.
        QVariant fechaEntrega = QVariant();
    };
    void comprobante(const Comprobante& c)
    {
        // Only these columns are named, so Importe, Kg, BL and M3 take their default of 0.
        ejecutar(
            QStringLiteral("INSERT INTO V_MV_CPTE (Id, Tc, IdComprobante, Fecha, Cuenta, Nombre, Domicilio, "
                           "Localidad, IdVendedor, FechaEntrega) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.id, c.tc, c.numero, c.fecha, c.cuenta, c.nombre, c.domicilio, c.localidad, c.vendedor, c.fechaEntrega});
    }
    void linea(const QString& tc, const QString& numero, const QString& articulo, const QString& descripcion,
               double cantidad)
    {
        ejecutar(QStringLiteral("INSERT INTO V_mv_CpteInsumos (Tc, IdComprobante, IdArticulo, Descripcion, Cantidad) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {tc, numero, articulo, descripcion, cantidad});
    }

    static QByteArray leer(const QString& archivo)
    {
        QFile f(archivo);
        // A missing file gives a marker instead of empty bytes, so a failed comparison shows
        // absent and empty apart.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    static void escribir(const QString& archivo, const QByteArray& bytes)
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // Every file below the program folder's "TESTIGO", as paths relative to it.
    QStringList testigos() const
    {
        QStringList lista;
        const QString base = m_tmp.file(QStringLiteral("TESTIGO"));
        QDir dir(base);
        for (const QString& dia : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& copia :
                 QDir(base + QLatin1Char('/') + dia).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QString& f :
                     QDir(base + QLatin1Char('/') + dia + QLatin1Char('/') + copia).entryList(QDir::Files))
                    lista << dia + QLatin1Char('/') + copia + QLatin1Char('/') + f;
        return lista;
    }

private:
    // Declared before m_base, so the folder is built first and destroyed last.
    TempFolder m_tmp;
    SqliteDePrueba m_base;  // after the folder it lives in
};
