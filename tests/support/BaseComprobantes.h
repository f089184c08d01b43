/*
 * Builds a throwaway SQLite sales database for tests: the constructor creates the program's tables
 * and one administrator, and parametros() gives the command line that opens the program on the
 * file. tipo, vendedor, comprobante and linea each insert one row with bound values, and sembrar
 * uses them to lay down the standard seed. A test constructs it, seeds it, and only then starts
 * the program with parametros().
 */
#pragma once
// A small sales database in a SQLite file, written directly (not through the program)
// so that the tests see exactly what the program did. The standard seed holds
// vouchers around March 2004 whose totals, packages and order are easy to follow.
#include "SqliteDePrueba.h"
#include <QString>
#include <QVariant>

class BaseComprobantes : public SqliteDePrueba {
public:
    explicit BaseComprobantes(const QString& path) : SqliteDePrueba(path)
    {
        // The tables give codes and names NOCASE collation, so a lookup of 'fa' finds 'FA'. The
        // measure columns default to 0.
        const char* const tablas[] = {
            "CREATE TABLE TA_CONFIGURACION (Clave VARCHAR(50) COLLATE NOCASE PRIMARY KEY, Valor VARCHAR(255), "
            "ValorAux VARCHAR(255), Grupo VARCHAR(50), PoliticaNegocio SMALLINT DEFAULT 0)",
            "CREATE TABLE ta_usuarios (nombre VARCHAR(30) COLLATE NOCASE PRIMARY KEY, Administrador SMALLINT)",
            "CREATE TABLE CONTROL_ACCESO (ID INTEGER PRIMARY KEY, Usuario VARCHAR(30), INGRESO DATETIME, "
            "EGRESO DATETIME)",
            "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE NOCASE PRIMARY KEY, Descripcion VARCHAR(50), "
            "SISTEMA VARCHAR(20) COLLATE NOCASE)",
            "CREATE TABLE v_ta_vendedores (IdVendedor VARCHAR(4) COLLATE NOCASE PRIMARY KEY, Nombre VARCHAR(50))",
            "CREATE TABLE MA_CUENTASADIC (Codigo VARCHAR(15) COLLATE NOCASE PRIMARY KEY, Clave VARCHAR(30))",
            "CREATE TABLE V_MV_CPTE (Id INTEGER PRIMARY KEY, Tc VARCHAR(4) COLLATE NOCASE NOT NULL, "
            "IdComprobante VARCHAR(13) COLLATE NOCASE NOT NULL, Fecha DATE NOT NULL, "
            "Cuenta VARCHAR(15) COLLATE NOCASE NOT NULL, Nombre VARCHAR(60) COLLATE NOCASE, "
            "Domicilio VARCHAR(60) COLLATE NOCASE, Localidad VARCHAR(60) COLLATE NOCASE, "
            "IdVendedor VARCHAR(4) COLLATE NOCASE NOT NULL, Importe DECIMAL(18,2) NOT NULL DEFAULT 0, "
            "Kg DECIMAL(18,3) NOT NULL DEFAULT 0, BL DECIMAL(18,2) NOT NULL DEFAULT 0, "
            "M3 DECIMAL(18,4) NOT NULL DEFAULT 0, FechaEntrega DATETIME)",
            "CREATE TABLE V_mv_CpteInsumos (Tc VARCHAR(4) COLLATE NOCASE NOT NULL, "
            "IdComprobante VARCHAR(13) COLLATE NOCASE NOT NULL, IdArticulo VARCHAR(25) NOT NULL, "
            "Descripcion VARCHAR(60), Cantidad DECIMAL(18,3) NOT NULL DEFAULT 0)",
        };
        for (const char* sql : tablas)
            ejecutar(QString::fromLatin1(sql));
        // This is the only user, an administrator, and parametros logs in as it with an empty
        // password.
        ejecutar(QStringLiteral("INSERT INTO ta_usuarios VALUES ('admin', 1)"));
    }
    // The @-parameters that open the program on this file.
    QString parametros() const
    {
        return QStringLiteral("@Server=sqlite; @DbName=%1; @Usuario=admin; @Password=;").arg(path());
    }

    // The system defaults to VENTAS; the seed puts OC under COMPRAS, the one type outside it.
    void tipo(const QString& codigo, const QString& descripcion, const QString& sistema = QStringLiteral("VENTAS"))
    {
        ejecutar(QStringLiteral("INSERT INTO V_TA_CPTE VALUES (?, ?, ?)"), {codigo, descripcion, sistema});
    }
    void vendedor(const QString& id, const QString& nombre)
    {
        ejecutar(QStringLiteral("INSERT INTO v_ta_vendedores VALUES (?, ?)"), {id, nombre});
    }

    // The fields follow V_MV_CPTE's column order exactly, because comprobante binds them by
    // position with no column list, so reordering either one breaks the insert.
    struct Cpte {
        int id;
        QString tc, numero, fecha, cuenta, nombre, domicilio, localidad, vendedor;
        double importe, kg, bl, m3;
        QVariant entrega;  // 'yyyy-mm-dd hh:mm:ss' or Null while pending
    };
    void comprobante(const Cpte& c)
    {
        // There are fourteen placeholders, one per column of V_MV_CPTE.
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {c.id, c.tc, c.numero, c.fecha, c.cuenta, c.nombre, c.domicilio, c.localidad, c.vendedor, c.importe,
                  c.kg, c.bl, c.m3, c.entrega});
    }
    // The description is built from the code, so A2 is stored as "Articulo A2".
    void linea(const QString& tc, const QString& numero, const QString& articulo, double cantidad)
    {
        ejecutar(QStringLiteral("INSERT INTO V_mv_CpteInsumos VALUES (?, ?, ?, ?, ?)"),
                 {tc, numero, articulo, QStringLiteral("Articulo ") + articulo, cantidad});
    }

    // The standard seed. From 01/03/2004 with the types FA and RE the pending vouchers are
    // 1, 2 (seller 1) and 3 (seller 2): 3 vouchers, 12.5 kg, BL 3, 0.625 m3, amount 150.5,
    // packages from the lines 6 + 4 + 0 = 10; the delivered ones are 7 (seller 1) and 5.
    void sembrar()
    {
        clave(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
        // The value is the literal list text, leading blank included.
        clave(QStringLiteral("QUVA_TC"), QStringLiteral(" ('FA','RE')"));
        // One folder ends in a slash and the other does not, so both forms are present.
        clave(QStringLiteral("QUVA_Vdor_1"), QStringLiteral("/palm/vdor1/"));
        clave(QStringLiteral("QUVA_Vdor_2"), QStringLiteral("/palm/vdor2"));
        tipo(QStringLiteral("FA"), QStringLiteral("Factura A"));
        tipo(QStringLiteral("RE"), QStringLiteral("Remito"));
        tipo(QStringLiteral("FP"), QStringLiteral("Factura Proforma"));
        tipo(QStringLiteral("OC"), QStringLiteral("Orden de Compra"), QStringLiteral("COMPRAS"));
        // Seller codes are right-aligned in four characters, the same form the vouchers store.
        vendedor(QStringLiteral("   1"), QStringLiteral("Ana Paz"));
        vendedor(QStringLiteral("   2"), QStringLiteral("Beto Gil"));
        // A default QVariant binds as SQL Null, which marks a voucher as pending.
        const QVariant pendiente;
        // The pending totals add up as kg 10.25 + 2.25 + 0 = 12.5, BL 2 + 1 + 0 = 3, m3 0.125 +
        // 0.5 + 0 = 0.625 and amount 100.5 + 50 + 0 = 150.5.
        comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Zapata Hnos", "Mitre 100", "Rosario", "   1",
                     100.5, 10.25, 2, 0.125, pendiente});
        comprobante({2, "RE", "0001-00000002", "2004-03-02", "C002", "Alvarez SA", "Roca 20", "Funes", "   1", 50,
                     2.25, 1, 0.5, pendiente});
        comprobante({3, "FA", "0001-00000003", "2004-03-05", "C003", "Martinez", "Sarmiento 3", "Alvear", "   2", 0, 0,
                     0, 0, pendiente});
        // Voucher 4 is pending but dated before 01/03/2004, and voucher 6 below has type FP, which
        // is not in QUVA_TC. Their 9s and 7s in every measure would show in any total that wrongly
        // included them.
        comprobante({4, "FA", "0001-00000004", "2004-02-20", "C001", "Zapata Hnos", "Mitre 100", "Rosario", "   1", 9,
                     9, 9, 9, pendiente});
        comprobante({5, "RE", "0001-00000005", "2004-03-03", "C002", "Alvarez SA", "Roca 20", "Funes", "   2", 20, 1,
                     1, 0.1, QStringLiteral("2004-03-04 10:30:00")});
        comprobante({6, "FP", "0001-00000006", "2004-03-04", "C003", "Martinez", "Sarmiento 3", "Alvear", "   2", 7,
                     7, 7, 7, pendiente});
        comprobante({7, "RE", "0001-00000007", "2004-03-06", "C001", "Zapata Hnos", "Mitre 100", "Rosario", "   1",
                     30, 3, 3, 0.3, QStringLiteral("2004-03-07 00:00:00")});
        // Lines link to vouchers by type and number, not by Id.
        linea(QStringLiteral("FA"), QStringLiteral("0001-00000001"), QStringLiteral("A1"), 2);
        linea(QStringLiteral("FA"), QStringLiteral("0001-00000001"), QStringLiteral("A2"), 3.5);
        linea(QStringLiteral("FA"), QStringLiteral("0001-00000001"), QStringLiteral("A3"), 1);
        linea(QStringLiteral("RE"), QStringLiteral("0001-00000002"), QStringLiteral("A1"), 4);
        linea(QStringLiteral("RE"), QStringLiteral("0001-00000005"), QStringLiteral("A2"), 1);
        linea(QStringLiteral("RE"), QStringLiteral("0001-00000005"), QStringLiteral("A3"), 1);
        linea(QStringLiteral("RE"), QStringLiteral("0001-00000007"), QStringLiteral("A1"), 2.5);
    }
};
