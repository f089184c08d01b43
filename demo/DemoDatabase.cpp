#include "DemoDatabase.h"
#include "AppError.h"
#include "DemoGenerador.h"
#include "DemoInsercion.h"
#include "DemoSchema.h"
#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {

// Closes and forgets a named Qt connection however the load ends.
class ConexionTemporal {
public:
    // Opens the file on a new named connection; on failure it unregisters the name and throws with
    // Qt's error text.
    explicit ConexionTemporal(const QString& archivo)
    {
        // A process-wide counter, so each load gets a distinct connection name in Qt's registry.
        static std::atomic<int> contador{0};
        m_nombre = QStringLiteral("ruvanto_demo_%1").arg(++contador);
        QString error;
        {
            // The handle lives only in this block, so no copy of it is left when removeDatabase
            // runs on failure.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
            db.setDatabaseName(archivo);
            // On success the name stays registered until the destructor.
            if (db.open())
                return;
            error = db.lastError().text();
        }
        QSqlDatabase::removeDatabase(m_nombre);
        throw AppError(ErrNum::E_FAIL, error, QStringLiteral("Demo"));
    }
    // Close first, then unregister, on any exit from the load.
    ~ConexionTemporal()
    {
        QSqlDatabase::database(m_nombre, false).close();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    // Looks the connection up by name without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_nombre, false); }

private:
    // The registered connection name, "ruvanto_demo_" plus the counter.
    QString m_nombre;
};

}  // namespace

// Works on the connection given; it does not open or close it.
DemoDatabase::DemoDatabase(const QSqlDatabase& db) : m_db(db) {}

// Right-aligned in a field of 4 with blanks: 7 gives "   7"; wider numbers are not cut.
QString DemoDatabase::codigoVendedor(int numero) { return QStringLiteral("%1").arg(numero, 4); }

QString DemoDatabase::carpetaVendedor(const QString& carpetaPalm, int numero)
{
    // cleanPath collapses a doubled separator, then a trailing '/' is added: "/x/palm" and 3 give
    // "/x/palm/vdor3/".
    return QDir::cleanPath(carpetaPalm + QStringLiteral("/vdor") + QString::number(numero)) + QLatin1Char('/');
}

// For example 3 gives "QUVA_VDOR_3".
QString DemoDatabase::claveCarpeta(int numero) { return QStringLiteral("QUVA_VDOR_") + QString::number(numero); }

void DemoDatabase::ejecutar(const QString& sql)
{
    QSqlQuery query(m_db);
    // The error carries Qt's message and the first 80 characters of the statement.
    if (!query.exec(sql))
        throw AppError(ErrNum::E_FAIL, query.lastError().text() + QStringLiteral(": ") + sql.left(80),
                       QStringLiteral("Demo"));
}

void DemoDatabase::crearEsquema()
{
    // Tables and then indexes, with no transaction and no rows.
    const DemoSchema::Dialect dialecto = DemoSchema::sqlite();
    for (const QString& sql : DemoSchema::tables(dialecto) + DemoSchema::indexes(dialecto))
        ejecutar(sql);
}

DemoDatabase::Resumen DemoDatabase::crear(const DemoOpciones& opciones)
{
    const DemoSchema::Dialect dialecto = DemoSchema::sqlite();
    // Everything from the first table to the last index commits or rolls back as one.
    if (!m_db.transaction())
        throw AppError(ErrNum::E_FAIL, m_db.lastError().text(), QStringLiteral("Demo"));
    try {
        // Indexes after the rows: building them once is cheaper than keeping them up to date.
        for (const QString& sql : DemoSchema::tables(dialecto))
            ejecutar(sql);
        // The rows go in between the tables and the indexes.
        const Resumen resumen = cargarDatos(opciones);
        for (const QString& sql : DemoSchema::indexes(dialecto))
            ejecutar(sql);
        // A failed commit throws into the catch below, which rolls back.
        if (!m_db.commit())
            throw AppError(ErrNum::E_FAIL, m_db.lastError().text(), QStringLiteral("Demo"));
        return resumen;
    } catch (...) {
        // The rollback's own result is ignored; the original exception goes on.
        m_db.rollback();
        throw;
    }
}

DemoDatabase::Resumen DemoDatabase::crearArchivo(const QString& archivo, const DemoOpciones& opciones,
                                                 CodificadorClave codificador)
{
    // The connection is closed and unregistered when this function returns or throws.
    ConexionTemporal conexion(archivo);
    DemoDatabase demo(conexion.db());
    demo.setCodificadorClave(codificador);
    // Journal and disk syncing are off during the load to speed it up; a crash midway leaves no
    // means of recovering the file.
    demo.ejecutar(QStringLiteral("PRAGMA journal_mode = OFF"));
    demo.ejecutar(QStringLiteral("PRAGMA synchronous = OFF"));
    // A negative size is counted in KiB, so -65536 asks for 64 MiB of page cache.
    demo.ejecutar(QStringLiteral("PRAGMA cache_size = -65536"));
    demo.ejecutar(QStringLiteral("PRAGMA temp_store = MEMORY"));
    const Resumen resumen = demo.crear(opciones);
    // The program opens the file with the ordinary, safe settings.
    demo.ejecutar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    return resumen;
}

DemoDatabase::Resumen DemoDatabase::cargarDatos(const DemoOpciones& opciones)
{
    // Fixed tables first, then the generated data in the order of these calls.
    cargarConfiguracion(opciones);
    cargarTiposYUsuarios(opciones);
    cargarTablasAuxiliares(opciones);
    DemoGenerador generador(m_db, opciones, m_codificador);
    generador.cargarVendedores();
    generador.cargarArticulos();
    generador.cargarClientes();
    generador.cargarComprobantes();
    Resumen resumen;
    resumen.clientes = generador.clientes();
    // The count asked for; the other counts come back from the generator.
    resumen.comprobantes = opciones.comprobantes;
    resumen.pendientes = generador.pendientes();
    resumen.lineas = generador.lineas();
    return resumen;
}

void DemoDatabase::cargarConfiguracion(const DemoOpciones& opciones)
{
    // Keys in capitals, as the program's own settings writer stores them.
    DemoInsercion configuracion(m_db, QStringLiteral("TA_CONFIGURACION"),
                                {QStringLiteral("Clave"), QStringLiteral("Valor"), QStringLiteral("Grupo"),
                                 QStringLiteral("PoliticaNegocio")});
    const QString grupo = QStringLiteral("DATOS");
    const auto valor = [&](const QString& clave, const QString& texto) {
        // Every setting goes into the DATOS group with PoliticaNegocio 0.
        configuracion.fila({clave, texto, grupo, 0});
    };
    valor(QStringLiteral("CANTIDADDECIMALES"), QStringLiteral("2"));
    valor(QStringLiteral("USAFACTURAPROFORMA"), QStringLiteral("NO"));
    valor(QStringLiteral("NOMBRE"), QStringLiteral("Distribuidora del Litoral S.A."));
    valor(QStringLiteral("UNIDADDEMEDIDA_BL"), QStringLiteral("BULTOS"));
    valor(QStringLiteral("TOPCONSART"), QStringLiteral("1000"));
    // Stored as the text of a list of the FA and RE codes.
    valor(QStringLiteral("QUVA_TC"), QStringLiteral("('FA','RE')"));
    valor(QStringLiteral("MOSTRARSTOCKENCONSULTAS"), QStringLiteral("SI"));
    valor(QStringLiteral("USACONSULTALIKE"), QStringLiteral("NO"));
    // Stock colours as 0xBBGGRR: green, blue, red, grey.
    valor(QStringLiteral("STK_NIVEL1"), QString::number(0x008000));
    valor(QStringLiteral("STK_NIVEL2"), QString::number(0xC00000));
    valor(QStringLiteral("STK_NIVEL3"), QString::number(0x0000C0));
    valor(QStringLiteral("STK_NIVEL4"), QString::number(0x808080));
    const QStringList listas = {QStringLiteral("Mayorista"),     QStringLiteral("Minorista"),
                                QStringLiteral("Supermercados"), QStringLiteral("Kioscos"),
                                QStringLiteral("Distribuidores"), QStringLiteral("Contado"),
                                QStringLiteral("Cta. Corriente"), QStringLiteral("Especial")};
    // NOM_PCLASE1 to NOM_PCLASE8, one per name in this order.
    for (int i = 0; i < listas.size(); ++i)
        valor(QStringLiteral("NOM_PCLASE%1").arg(i + 1), listas.at(i));
    // One key per seller: QUVA_VDOR_2 holds the native form of ".../palm/vdor2/", the folder
    // DemoCommand makes.
    for (int n = 1; n <= opciones.vendedores; ++n)
        valor(claveCarpeta(n), QDir::toNativeSeparators(carpetaVendedor(opciones.carpetaPalm, n)));
}

void DemoDatabase::cargarTiposYUsuarios(const DemoOpciones& opciones)
{
    DemoInsercion tipos(m_db, QStringLiteral("V_TA_CPTE"),
                        {QStringLiteral("CODIGO"), QStringLiteral("Descripcion"), QStringLiteral("SISTEMA")});
    const QString ventas = QStringLiteral("VENTAS");
    // These codes are the ones the QUVA_TC setting lists (FA and RE) among the others.
    tipos.fila({QStringLiteral("FA"), QStringLiteral("Factura A"), ventas});
    tipos.fila({QStringLiteral("FB"), QStringLiteral("Factura B"), ventas});
    tipos.fila({QStringLiteral("RE"), QStringLiteral("Remito"), ventas});
    tipos.fila({QStringLiteral("NC"), QStringLiteral("Nota de Crédito"), ventas});
    tipos.fila({QStringLiteral("FP"), QStringLiteral("Factura Proforma"), ventas});
    tipos.fila({QStringLiteral("OC"), QStringLiteral("Orden de Compra"), QStringLiteral("COMPRAS")});
    tipos.fila({QStringLiteral("FC"), QStringLiteral("Factura de Compra"), QStringLiteral("COMPRAS")});

    DemoInsercion usuarios(m_db, QStringLiteral("ta_usuarios"),
                           {QStringLiteral("nombre"), QStringLiteral("Administrador")});
    // The second column is the Administrador flag: 1 for admin, 0 for vendedor.
    usuarios.fila({QStringLiteral("admin"), 1});
    usuarios.fila({QStringLiteral("vendedor"), 0});

    DemoInsercion accesos(m_db, QStringLiteral("CONTROL_ACCESO"),
                          {QStringLiteral("ID"), QStringLiteral("Usuario"), QStringLiteral("INGRESO"),
                           QStringLiteral("EGRESO")});
    // The day before opciones.hoy in ISO form, so the data follows the date in the options, not
    // the clock.
    const QString ayer = opciones.hoy.addDays(-1).toString(Qt::ISODate);
    // One past session for admin, with its entry and exit times appended to that date.
    accesos.fila({1, QStringLiteral("admin"), ayer + QStringLiteral(" 08:02:00"), ayer + QStringLiteral(" 18:47:00")});
}

void DemoDatabase::cargarTablasAuxiliares(const DemoOpciones& opciones)
{
    // Builds one inserter per call, used for all of that table's rows.
    const auto tabla = [this](const QString& nombre, const QStringList& columnas,
                              const QList<QVariantList>& filas) {
        DemoInsercion insercion(m_db, nombre, columnas);
        for (const QVariantList& fila : filas)
            insercion.fila(fila);
    };
    // Shared by the tables keyed by CODIGO with a DESCRIPCION.
    const QStringList codigoDescripcion = {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};

    // The last supplier is the only one flagged Dada_De_Baja 1.
    tabla(QStringLiteral("MA_PROVEEDORES"),
          {QStringLiteral("Codigo"), QStringLiteral("Razon_Social"), QStringLiteral("Domicilio"),
           QStringLiteral("Localidad"), QStringLiteral("Telefono"), QStringLiteral("Dada_De_Baja")},
          {{QStringLiteral("P0001"), QStringLiteral("Embotelladora del Paraná S.A."), QStringLiteral("Ruta 11 km 3"), QStringLiteral("San Lorenzo"), QStringLiteral("03476 42-1100"), 0},
           {QStringLiteral("P0002"), QStringLiteral("Lácteos La Cuenca S.A."), QStringLiteral("Av. Libertad 1540"), QStringLiteral("Rafaela"), QStringLiteral("03492 50-2200"), 0},
           {QStringLiteral("P0003"), QStringLiteral("Molinos Santa Clara S.R.L."), QStringLiteral("Belgrano 980"), QStringLiteral("Casilda"), QStringLiteral("03464 42-3300"), 0},
           {QStringLiteral("P0004"), QStringLiteral("Química Litoral S.A."), QStringLiteral("Mitre 2210"), QStringLiteral("Rosario"), QStringLiteral("0341 448-4400"), 0},
           {QStringLiteral("P0005"), QStringLiteral("Bodegas del Oeste S.A."), QStringLiteral("San Martín 75"), QStringLiteral("Funes"), QStringLiteral("0341 493-5500"), 1}});
    tabla(QStringLiteral("MA_CONTACTOS"),
          {QStringLiteral("Codigo"), QStringLiteral("Nombre_y_Apellido"), QStringLiteral("Domicilio"),
           QStringLiteral("Localidad"), QStringLiteral("Telefono")},
          {{QStringLiteral("C0001"), QStringLiteral("Marta Giménez"), QStringLiteral("Sarmiento 455"), QStringLiteral("Rosario"), QStringLiteral("0341 421-1234")},
           {QStringLiteral("C0002"), QStringLiteral("Héctor Aguirre"), QStringLiteral("Moreno 1290"), QStringLiteral("Santa Fe"), QStringLiteral("0342 455-9876")},
           {QStringLiteral("C0003"), QStringLiteral("Laura Benítez"), QStringLiteral("Urquiza 77"), QStringLiteral("Paraná"), QStringLiteral("0343 431-4455")},
           {QStringLiteral("C0004"), QStringLiteral("Ricardo Sosa"), QStringLiteral("Alem 3120"), QStringLiteral("Funes"), QStringLiteral("0341 493-1020")}});
    // Identifiers are stored as text.
    tabla(QStringLiteral("V_TA_TECNICOS"), {QStringLiteral("IDTECNICO"), QStringLiteral("NOMBRE")},
          {{QStringLiteral("1"), QStringLiteral("Oscar Medina")},
           {QStringLiteral("2"), QStringLiteral("Pablo Herrera")},
           {QStringLiteral("3"), QStringLiteral("Diego Castro")}});
    tabla(QStringLiteral("V_MA_MANTENIMIENTOS"), codigoDescripcion,
          {{QStringLiteral("M01"), QStringLiteral("Service de heladera exhibidora")},
           {QStringLiteral("M02"), QStringLiteral("Cambio de cubiertas de reparto")},
           {QStringLiteral("M03"), QStringLiteral("Revisión de autoelevador")}});
    // Tree tables: the length of a code gives its level.
    tabla(QStringLiteral("MA_POSICIONES"), {QStringLiteral("IDPOSICION"), QStringLiteral("DESCRIPCION")},
          {{QStringLiteral("01"), QStringLiteral("Administración")},
           {QStringLiteral("0101"), QStringLiteral("Contaduría")},
           {QStringLiteral("0102"), QStringLiteral("Tesorería")},
           {QStringLiteral("02"), QStringLiteral("Comercial")},
           {QStringLiteral("0201"), QStringLiteral("Preventa")},
           {QStringLiteral("0202"), QStringLiteral("Reparto")},
           {QStringLiteral("03"), QStringLiteral("Depósito")}});
    tabla(QStringLiteral("TA_CCOSTO"), codigoDescripcion,
          {{QStringLiteral("1"), QStringLiteral("Administración")},
           {QStringLiteral("2"), QStringLiteral("Ventas")},
           {QStringLiteral("21"), QStringLiteral("Ventas zona norte")},
           {QStringLiteral("22"), QStringLiteral("Ventas zona sur")},
           {QStringLiteral("3"), QStringLiteral("Logística")}});
    // Non-administrators reach this table and the ones that follow through their SS_ synonyms.
    tabla(QStringLiteral("V_TA_DEPOSITO"), {QStringLiteral("IdDeposito"), QStringLiteral("Descripcion")},
          {{QStringLiteral("1"), QStringLiteral("Depósito central")}, {QStringLiteral("2"), QStringLiteral("Depósito Rafaela")}});
    tabla(QStringLiteral("V_TA_CAJAS"), {QStringLiteral("IdCaja"), QStringLiteral("Descripcion")},
          {{QStringLiteral("1"), QStringLiteral("Caja administración")}, {QStringLiteral("2"), QStringLiteral("Caja reparto")}});
    tabla(QStringLiteral("AC_CUENTASDIARIO"), {QStringLiteral("Cuenta"), QStringLiteral("Descripcion")},
          {{QStringLiteral("1.1.01"), QStringLiteral("Caja")},
           {QStringLiteral("1.1.02"), QStringLiteral("Bancos")},
           {QStringLiteral("1.2.01"), QStringLiteral("Deudores por ventas")},
           {QStringLiteral("4.1.01"), QStringLiteral("Ventas")},
           {QStringLiteral("5.1.01"), QStringLiteral("Fletes")}});
    // Percentages add up to 100 for each account: 4.1.01 splits 60 and 40 between centres 21 and
    // 22, and 5.1.01 gives 100 to centre 3.
    tabla(QStringLiteral("AC_CUENTASDIARIO_CCOSTO"),
          {QStringLiteral("Cuenta"), QStringLiteral("CODIGO"), QStringLiteral("Porcentaje")},
          {{QStringLiteral("4.1.01"), QStringLiteral("21"), 60}, {QStringLiteral("4.1.01"), QStringLiteral("22"), 40},
           {QStringLiteral("5.1.01"), QStringLiteral("3"), 100}});
    const QString ayer = opciones.hoy.addDays(-1).toString(Qt::ISODate);
    // A balanced pair: 184500 debit on 1.1.01 and the same credit on 1.2.01.
    tabla(QStringLiteral("MV_ASIENTOS"),
          {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Cuenta"), QStringLiteral("Detalle"),
           QStringLiteral("Debe"), QStringLiteral("Haber")},
          {{1, ayer, QStringLiteral("1.1.01"), QStringLiteral("Cobranza de reparto"), 184500.0, 0.0},
           {2, ayer, QStringLiteral("1.2.01"), QStringLiteral("Cobranza de reparto"), 0.0, 184500.0}});
}
