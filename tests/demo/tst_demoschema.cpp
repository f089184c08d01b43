// The demo schema holds every object the system reads or writes, with the columns
// its statements name, and behaves as the system's statements expect.
#include "BusquedaTabla.h"
#include "DemoDatabase.h"
#include "DemoSchema.h"
#include "SqlDialect.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Each test runs SQL straight against an in-memory SQLite database on which DemoDatabase has built
// its schema. It checks the schema by what the statements accept, return or reject, not by reading
// the schema's definition.
class TstDemoSchema : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void objetoConSusColumnas_data();
    void objetoConSusColumnas();
    void columnasDeFecha_data();
    void columnasDeFecha();
    void clavesSinDistinguirMayusculas_data();
    void clavesSinDistinguirMayusculas();
    void comprobanteSeEntregaPorSuVista();
    void comprobanteRepetidoSeRechaza();
    void sinonimoLeeSuTabla_data();
    void sinonimoLeeSuTabla();
    void claveDeClienteSeBuscaPorSuIndice();

private:
    QSqlQuery ejecutar(const QString& sql);
    QSqlDatabase m_db;
};

void TstDemoSchema::init()
{
    // The connection is named so it stays apart from the default one, and cleanup removes it by
    // this same name.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("esquema"));
    // Because the file is ":memory:", every test starts on an empty database and nothing survives
    // from one test to the next.
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(m_db.open());
    // The schema must exist before any test body runs, since every test assumes the objects it
    // names are already there.
    DemoDatabase(m_db).crearEsquema();
}

void TstDemoSchema::cleanup()
{
    m_db.close();
    // The last handle to the connection must be dropped before removeDatabase, or Qt warns that
    // the connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("esquema"));
}

// Runs a statement on the test connection and returns the query whether or not it ran. A failure
// only prints the statement and the driver's error, so callers must check isActive() or next()
// themselves.
QSqlQuery TstDemoSchema::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    return q;
}

// Each row pairs an object with a column list that its statements name; rows with "*" only require
// the object to exist. Several objects appear twice in another letter case, with their columns
// also in another case, so both spellings must resolve.
void TstDemoSchema::objetoConSusColumnas_data()
{
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QString>("columnas");
    QTest::newRow("V_MV_CPTE") << "V_MV_CPTE"
                               << "Id,Tc,IdComprobante,Fecha,Cuenta,Nombre,Domicilio,Localidad,IdVendedor,"
                                  "Importe,Kg,BL,M3,FechaEntrega";
    QTest::newRow("V_mv_CpteInsumos") << "V_mv_CpteInsumos" << "Tc,IdComprobante,IdArticulo,Descripcion,Cantidad";
    QTest::newRow("MA_CUENTASADIC") << "ma_cuentasadic" << "Codigo,Clave";
    QTest::newRow("MA_CUENTAS") << "MA_CUENTAS" << "Codigo,Razon_Social";
    QTest::newRow("V_TA_CPTE") << "V_TA_CPTE" << "CODIGO,Descripcion,SISTEMA";
    QTest::newRow("v_ta_vendedores") << "v_ta_vendedores" << "IdVendedor,Nombre";
    QTest::newRow("V_TA_VENDEDORES") << "V_TA_VENDEDORES" << "NOMBRE,IDVENDEDOR";
    QTest::newRow("TA_CONFIGURACION") << "TA_CONFIGURACION" << "Clave,Valor,ValorAux,Grupo,PoliticaNegocio";
    QTest::newRow("ta_configuracion") << "ta_configuracion" << "CLAVE,VALOR,valoraux";
    QTest::newRow("ta_usuarios") << "ta_usuarios" << "nombre,Administrador";
    QTest::newRow("CONTROL_ACCESO") << "CONTROL_ACCESO" << "ID,EGRESO";
    QTest::newRow("V_MV_FALTANTES") << "V_MV_FALTANTES" << "FechaHora,IdArticulo,Descripcion,Usuario";
    QTest::newRow("VT_CLIENTES") << "VT_CLIENTES" << "RAZON_SOCIAL,CODIGO,CONTACTO,Dada_De_Baja";
    QTest::newRow("VT_PROVEEDORES") << "VT_PROVEEDORES" << "RAZON_SOCIAL,CODIGO,Dada_De_Baja";
    QTest::newRow("MA_CONTACTOS") << "MA_CONTACTOS" << "Nombre_y_Apellido,Domicilio,Localidad,Telefono";
    QTest::newRow("V_TA_TECNICOS") << "V_TA_TECNICOS" << "NOMBRE,IDTECNICO";
    QTest::newRow("V_MA_MANTENIMIENTOS") << "V_MA_MANTENIMIENTOS" << "DESCRIPCION,CODIGO";
    const QString articulos = QStringLiteral(
        "IDARTICULO,DESCRIPCION,PUNTOPEDIDO,Stock,SUSPENDIDO,PRECIO1,PRECIO2,PRECIO3,PRECIO4,PRECIO5,"
        "PRECIO6,PRECIO7,PRECIO8");
    // The same list is checked against both V_MA_ARTICULOS and VT_MA_ARTICULOS, so the two must
    // expose the same columns.
    QTest::newRow("V_MA_ARTICULOS") << "V_MA_ARTICULOS" << articulos;
    QTest::newRow("VT_MA_ARTICULOS") << "VT_MA_ARTICULOS" << articulos;
    QTest::newRow("V_TA_FAMILIAS") << "V_TA_FAMILIAS" << "IDFAMILIA,Descripcion";
    QTest::newRow("MA_POSICIONES") << "MA_POSICIONES" << "IDPOSICION";
    QTest::newRow("TA_CCOSTO") << "TA_CCOSTO" << "CODIGO";
    QTest::newRow("V_TA_DEPOSITO") << "V_TA_DEPOSITO" << "*";
    QTest::newRow("V_TA_CAJAS") << "V_TA_CAJAS" << "*";
    QTest::newRow("MV_ASIENTOS") << "MV_ASIENTOS" << "*";
    QTest::newRow("AC_CUENTASDIARIO") << "AC_CUENTASDIARIO" << "*";
    QTest::newRow("AC_CUENTASDIARIO_CCOSTO") << "AC_CUENTASDIARIO_CCOSTO" << "*";
    // The SS_ rows cover the synonyms. SS_AC_CUENTAS_DIARIO_CCOSTO has an underscore that
    // AC_CUENTASDIARIO_CCOSTO lacks, and sinonimoLeeSuTabla pairs the two as they stand.
    QTest::newRow("SS_MA_CUENTAS") << "SS_MA_CUENTAS" << "Codigo";
    QTest::newRow("SS_V_TA_DEPOSITO") << "SS_V_TA_DEPOSITO" << "*";
    QTest::newRow("SS_MV_ASIENTOS") << "SS_MV_ASIENTOS" << "*";
    QTest::newRow("SS_V_TA_FAMILIAS") << "SS_V_TA_FAMILIAS" << "IDFAMILIA,Descripcion";
    QTest::newRow("SS_V_TA_CAJAS") << "SS_V_TA_CAJAS" << "*";
    QTest::newRow("SS_AC_CUENTASDIARIO") << "SS_AC_CUENTASDIARIO" << "*";
    QTest::newRow("SS_AC_CUENTAS_DIARIO_CCOSTO") << "SS_AC_CUENTAS_DIARIO_CCOSTO" << "*";
}

void TstDemoSchema::objetoConSusColumnas()
{
    QFETCH(QString, objeto);
    QFETCH(QString, columnas);
    QSqlQuery q(m_db);
    // "WHERE 1 = 0" matches no row, so the statement only has to compile: SQLite rejects it when
    // the object or any listed column is missing, and the error text becomes the failure message.
    // For example, "SELECT Codigo,Clave FROM ma_cuentasadic WHERE 1 = 0" checks both columns at
    // once.
    QVERIFY2(q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columnas, objeto)),
             qPrintable(q.lastError().text()));
}

void TstDemoSchema::columnasDeFecha_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("tipo");
    // The expected type is compared letter for letter with the declared type, so DATE and DATETIME
    // are kept apart.
    QTest::newRow("fecha del comprobante") << "V_MV_CPTE" << "Fecha" << "DATE";
    QTest::newRow("fecha de entrega") << "V_MV_CPTE" << "FechaEntrega" << "DATETIME";
    QTest::newRow("egreso") << "CONTROL_ACCESO" << "EGRESO" << "DATETIME";
    QTest::newRow("faltante") << "V_MV_FALTANTES" << "FechaHora" << "DATETIME";
    QTest::newRow("asiento") << "MV_ASIENTOS" << "Fecha" << "DATE";
}

void TstDemoSchema::columnasDeFecha()
{
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(QString, tipo);
    QSqlQuery q = ejecutar(QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = '%2'").arg(tabla, columna));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), tipo);
}

// Each row inserts with one letter case and searches with another, in the key value, the column
// name or the table name, and the search must find the row. For example, the user inserted as
// 'Admin' is looked up as 'ADMIN'.
void TstDemoSchema::clavesSinDistinguirMayusculas_data()
{
    QTest::addColumn<QString>("alta");
    QTest::addColumn<QString>("busqueda");
    QTest::newRow("clave de configuracion")
        << "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('QUVA_VDOR_1', 'x')"
        << "SELECT VALOR FROM ta_configuracion WHERE CLAVE = 'Quva_Vdor_1'";
    QTest::newRow("usuario") << "INSERT INTO ta_usuarios (nombre, Administrador) VALUES ('Admin', 1)"
                             << "SELECT Administrador FROM ta_usuarios WHERE nombre = 'ADMIN'";
    QTest::newRow("tipo de comprobante")
        << "INSERT INTO V_TA_CPTE (CODIGO, Descripcion, SISTEMA) VALUES ('FA', 'Factura A', 'VENTAS')"
        << "SELECT * FROM V_TA_CPTE WHERE V_TA_CPTE.SISTEMA = 'ventas' AND CODIGO = 'fa'";
    // The row is written into MA_CUENTAS but read through VT_CLIENTES, so the view must show it,
    // and both LIKE and = must match across letter case.
    QTest::newRow("cliente por su vista")
        << "INSERT INTO MA_CUENTAS (Codigo, Razon_Social) VALUES ('C1', 'Almacen Perez')"
        << "SELECT CODIGO FROM VT_CLIENTES WHERE RAZON_SOCIAL LIKE 'ALMACEN%' AND CODIGO = 'c1'";
    QTest::newRow("cliente con su clave")
        << "INSERT INTO MA_CUENTASADIC (Codigo, Clave) VALUES ('AB1', 'K')"
        << "SELECT Clave FROM ma_cuentasadic WHERE codigo = 'ab1'";
}

void TstDemoSchema::clavesSinDistinguirMayusculas()
{
    QFETCH(QString, alta);
    QFETCH(QString, busqueda);
    // isActive() is true only after exec succeeded, so a failed insert stops the row here instead
    // of showing up later as a missing search result.
    QVERIFY(ejecutar(alta).isActive());
    QSqlQuery q = ejecutar(busqueda);
    QVERIFY(q.next());
}

void TstDemoSchema::comprobanteSeEntregaPorSuVista()
{
    // The voucher is inserted without FechaEntrega, which leaves it pending. IdVendedor keeps its
    // leading spaces as written.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (Id, Tc, IdComprobante, Fecha, Cuenta, IdVendedor) "
                            "VALUES (7, 'FA', '0001-00000001', '2024-03-01', '000001', '   1')"));
    QSqlQuery pendientes = ejecutar(QStringLiteral("SELECT Id FROM V_MV_CPTE WHERE FechaEntrega IS NULL"));
    QVERIFY(pendientes.next());
    // The update writes its column names and its type in lower case ('fa' for 'FA'), and exactly
    // one row must change.
    QSqlQuery entrega = ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = '2024-03-02 10:30:00' "
                                                "WHERE tc = 'fa' AND idcomprobante = '0001-00000001'"));
    QCOMPARE(entrega.numRowsAffected(), 1);
    QSqlQuery leida = ejecutar(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Id = 7"));
    QVERIFY(leida.next());
    // The value must come back as the very text written, with both date and time.
    QCOMPARE(leida.value(0).toString(), QStringLiteral("2024-03-02 10:30:00"));
}

void TstDemoSchema::comprobanteRepetidoSeRechaza()
{
    // Inserts 1 and 2 share a number but differ in type, and both succeed. Insert 3 repeats insert
    // 1 in another case ('fa') with a new Id and must fail, so type and number together are unique
    // regardless of letter case.
    const QString alta = QStringLiteral("INSERT INTO V_MV_CPTE (Id, Tc, IdComprobante, Fecha, Cuenta, IdVendedor) "
                                        "VALUES (%1, '%2', '0001-00000001', '2024-03-01', '000001', '   1')");
    // arg() fills the lowest-numbered marker first: arg(1) sets %1, the Id, then arg("FA") sets
    // %2, the type.
    QVERIFY(ejecutar(alta.arg(1).arg(QStringLiteral("FA"))).isActive());
    QVERIFY(ejecutar(alta.arg(2).arg(QStringLiteral("FB"))).isActive());
    // A plain QSqlQuery is used instead of ejecutar so that the expected failure prints no
    // warning.
    QSqlQuery q(m_db);
    QVERIFY(!q.exec(alta.arg(3).arg(QStringLiteral("fa"))));
}

void TstDemoSchema::sinonimoLeeSuTabla_data()
{
    QTest::addColumn<QString>("alta");
    QTest::addColumn<QString>("sinonimo");
    // Each row writes one row to a table and names the synonym that must read it.
    QTest::newRow("cuentas") << "INSERT INTO MA_CUENTAS (Codigo) VALUES ('1')" << "SS_MA_CUENTAS";
    QTest::newRow("depositos") << "INSERT INTO V_TA_DEPOSITO (IdDeposito) VALUES ('1')" << "SS_V_TA_DEPOSITO";
    QTest::newRow("asientos") << "INSERT INTO MV_ASIENTOS (Id, Fecha, Cuenta) VALUES (1, '2024-01-01', '1')"
                              << "SS_MV_ASIENTOS";
    QTest::newRow("familias") << "INSERT INTO V_TA_FAMILIAS (IDFAMILIA) VALUES ('01')" << "SS_V_TA_FAMILIAS";
    QTest::newRow("cajas") << "INSERT INTO V_TA_CAJAS (IdCaja) VALUES ('1')" << "SS_V_TA_CAJAS";
    QTest::newRow("cuentas del diario") << "INSERT INTO AC_CUENTASDIARIO (Cuenta) VALUES ('1')"
                                        << "SS_AC_CUENTASDIARIO";
    QTest::newRow("centros de costo") << "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CODIGO) VALUES ('1', '2')"
                                      << "SS_AC_CUENTAS_DIARIO_CCOSTO";
}

void TstDemoSchema::sinonimoLeeSuTabla()
{
    QFETCH(QString, alta);
    QFETCH(QString, sinonimo);
    QVERIFY(ejecutar(alta).isActive());
    QSqlQuery q = ejecutar(QStringLiteral("SELECT COUNT(*) FROM ") + sinonimo);
    QVERIFY(q.next());
    // The count must be exactly 1: the synonym sees the row just written, and the fresh database
    // holds no other.
    QCOMPARE(q.value(0).toInt(), 1);
}

// The customer-key look-up, as DatosTabla writes it and the SQLite dialect sends it,
// reaches the row through the index on the trimmed code, not by reading the table.
void TstDemoSchema::claveDeClienteSeBuscaPorSuIndice()
{
    // The statement is built exactly as the application builds it, with the value padded as " AB1
    // ".
    const QString sentencia = BusquedaTabla::sentenciaDatos(QStringLiteral("ma_cuentasadic"), QStringLiteral(" AB1 "),
                                                            QStringLiteral("Codigo"), 8, QString(), true);
    const QString enviada = SqlDialect(Engine::SQLite).adapt(sentencia);
    // The dialect's output must compare the trimmed column with the trimmed value, 'AB1'.
    QVERIFY2(enviada.contains(QLatin1String("LTRIM(RTRIM(Codigo)) ='AB1'")), qPrintable(enviada));
    // Because it is stored with a leading space, the code can only match through the trimming
    // applied to the column.
    QVERIFY(ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, Clave) VALUES (' AB1', 'K')")).isActive());
    // Each row of EXPLAIN QUERY PLAN carries its step text in column 3. The steps are joined with
    // '|' so one search covers them all and the failure message shows the whole plan. If a change
    // in wording stops SQLite from choosing the index, no USING INDEX step appears and the check
    // fails.
    QSqlQuery plan = ejecutar(QStringLiteral("EXPLAIN QUERY PLAN ") + enviada);
    QStringList pasos;
    while (plan.next())
        pasos << plan.value(3).toString();
    QVERIFY2(pasos.join(QLatin1Char('|')).contains(QLatin1String("USING INDEX IX_MA_CUENTASADIC_CODIGO_RECORTADO")),
             qPrintable(pasos.join(QLatin1Char('|'))));
    // The same statement must then return the row stored with a leading space, together with its
    // Clave.
    QSqlQuery fila = ejecutar(enviada);
    QVERIFY(fila.next());
    QCOMPARE(fila.value(QStringLiteral("Clave")).toString(), QStringLiteral("K"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstDemoSchema)
#include "tst_demoschema.moc"
