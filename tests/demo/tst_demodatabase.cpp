// The demo data: what the options ask for, the same rows for the same seed, and
// the shapes the system relies on (seller codes, pending and delivered vouchers,
// totals that agree with the lines, settings under their keys).
#include "DemoDatabase.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Every demo gets this same "today", so the date checks below give the same result whenever the
// test runs.
const QDate kHoy(2024, 3, 15);  // a Friday

// semilla defaults to 1. carpetaPalm is fixed so that folder settings can be compared with literal
// text such as "/demo/palm/vdor3/".
DemoOpciones opciones(int vendedores, int comprobantes, int lineas, quint64 semilla = 1)
{
    DemoOpciones o;
    o.vendedores = vendedores;
    o.comprobantes = comprobantes;
    o.lineas = lineas;
    o.semilla = semilla;
    o.hoy = kHoy;
    o.carpetaPalm = QStringLiteral("/demo/palm");
    return o;
}

// An in-memory database holding one demo.
class Demo {
public:
    explicit Demo(const DemoOpciones& o, CodificadorClave codificador = nullptr)
    {
        // The static counter gives each Demo its own connection name, for example demo1 and demo2.
        // This lets several demos exist at once, as llana and demo do together in
        // clavesDeClientesCodificadas.
        static int n = 0;
        m_nombre = QStringLiteral("demo%1").arg(++n);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        // Each ":memory:" connection has its own empty database, so demos never share rows.
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        DemoDatabase demo(db);
        // A null encoder is expected to store customer keys as they are, which
        // clavesDeClientesCodificadas checks against conPrefijo.
        demo.setCodificadorClave(codificador);
        resumen = demo.crear(o);
    }
    ~Demo()
    {
        // Passing false fetches the connection without opening it again before it is closed and
        // removed.
        QSqlDatabase::database(m_nombre, false).close();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nombre, false); }

    // Gives the first column of the first row. On a failed or empty query it warns and returns the
    // invalid QVariant from q.value, which toInt turns into 0.
    QVariant valor(const QString& sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            qWarning() << sql << q.lastError().text();
        return q.value(0);
    }
    QList<QVariantList> filas(const QString& sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        QList<QVariantList> filas;
        while (q.next()) {
            QVariantList fila;
            // Takes the column count from the record, so every column of each row is kept in
            // order.
            for (int i = 0; i < q.record().count(); ++i)
                fila << q.value(i);
            filas << fila;
        }
        return filas;
    }
    // Every row of every table, in storage order.
    QString volcado() const
    {
        // Table names are sorted, so two dumps of equal data match however the tables were
        // created. Rows come from SELECT * with no ORDER BY.
        QString texto;
        for (const QVariantList& tabla :
             filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
            texto += tabla.at(0).toString() + QLatin1Char('\n');
            for (const QVariantList& fila : filas(QStringLiteral("SELECT * FROM ") + tabla.at(0).toString())) {
                for (const QVariant& v : fila)
                    texto += v.toString() + QLatin1Char('|');
                texto += QLatin1Char('\n');
            }
        }
        return texto;
    }

    // Filled by DemoDatabase::crear in the constructor; cantidadesSegunOpciones compares it with
    // counts taken from the tables.
    DemoDatabase::Resumen resumen;

private:
    QString m_nombre;
};

// Encoder for clavesDeClientesCodificadas: adds "cod:" so an encoded key is easy to recognise and
// easy to rebuild from the plain one.
QString conPrefijo(const QString& clave) { return QStringLiteral("cod:") + clave; }

}  // namespace

class TstDemoDatabase : public QObject {
    Q_OBJECT

private slots:
    void mismaSemillaMismosDatos();
    void cantidadesSegunOpciones_data();
    void cantidadesSegunOpciones();
    void codigosDeVendedorAlineadosADerecha();
    void pendientesYEntregados();
    void totalesDeAcuerdoConLasLineas();
    void configuracion_data();
    void configuracion();
    void usuariosYTipos();
    void clavesDeClientesCodificadas();
    void familiasEnArbol();
};

void TstDemoDatabase::mismaSemillaMismosDatos()
{
    // Two demos with seed 42 must dump the same text, and seed 43 must give a different dump.
    const QString primera = Demo(opciones(3, 150, 3, 42)).volcado();
    QCOMPARE(Demo(opciones(3, 150, 3, 42)).volcado(), primera);
    QVERIFY(Demo(opciones(3, 150, 3, 43)).volcado() != primera);
}

void TstDemoDatabase::cantidadesSegunOpciones_data()
{
    QTest::addColumn<int>("vendedores");
    QTest::addColumn<int>("comprobantes");
    QTest::addColumn<int>("lineas");
    // One seller with no vouchers still has to produce a seller row and its folder setting.
    QTest::newRow("vacia") << 1 << 0 << 0;
    QTest::newRow("comprobantes sin lineas") << 2 << 10 << 0;
    QTest::newRow("una linea") << 3 << 40 << 1;
    QTest::newRow("muchos vendedores") << 12 << 300 << 7;
}

void TstDemoDatabase::cantidadesSegunOpciones()
{
    QFETCH(int, vendedores);
    QFETCH(int, comprobantes);
    QFETCH(int, lineas);
    const Demo demo(opciones(vendedores, comprobantes, lineas));
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM v_ta_vendedores")).toInt(), vendedores);
    // The ESCAPE clause makes the underscores literal. In LIKE, a bare "_" matches any single
    // character.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave LIKE 'QUVA\\_VDOR\\_%' ESCAPE '\\'")).toInt(),
             vendedores);
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE")).toInt(), comprobantes);
    // For example, 300 vouchers with 7 lines each must give 2100 line rows.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_mv_CpteInsumos")).toInt(), comprobantes * lineas);
    // Every voucher has exactly its lines, found by type and number.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE c WHERE (SELECT COUNT(*) FROM "
                                       "V_mv_CpteInsumos i WHERE i.Tc = c.Tc AND i.IdComprobante = "
                                       "c.IdComprobante) <> %1").arg(lineas))
                 .toInt(),
             0);
    QCOMPARE(demo.resumen.comprobantes, comprobantes);
    // The cast to long gives the product the type of resumen.lineas for QCOMPARE.
    QCOMPARE(demo.resumen.lineas, static_cast<long>(comprobantes) * lineas);
    QCOMPARE(demo.resumen.pendientes,
             demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NULL")).toInt());
    QCOMPARE(demo.resumen.clientes, demo.valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")).toInt());
}

void TstDemoDatabase::codigosDeVendedorAlineadosADerecha()
{
    const Demo demo(opciones(12, 400, 1));
    const QList<QVariantList> vendedores =
        demo.filas(QStringLiteral("SELECT IdVendedor FROM v_ta_vendedores ORDER BY idvendedor"));
    QCOMPARE(vendedores.size(), 12);
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(vendedores.at(n - 1).at(0).toString(), QStringLiteral("%1").arg(n, 4));
    QCOMPARE(vendedores.at(9).at(0).toString(), QStringLiteral("  10"));
    // Vouchers and customers carry the same four-character codes.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE IdVendedor NOT IN "
                                       "(SELECT IdVendedor FROM v_ta_vendedores)")).toInt(), 0);
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE IdVendedor NOT IN "
                                       "(SELECT IdVendedor FROM v_ta_vendedores)")).toInt(), 0);
    // With 400 vouchers, each of the 12 sellers must appear on at least one voucher.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(DISTINCT IdVendedor) FROM V_MV_CPTE")).toInt(), 12);
    // Each seller's folder, under the key of the trimmed code.
    QCOMPARE(demo.valor(QStringLiteral("SELECT Valor FROM ta_configuracion WHERE CLAVE = 'QUVA_Vdor_10'")).toString(),
             QStringLiteral("/demo/palm/vdor10/"));
}

void TstDemoDatabase::pendientesYEntregados()
{
    const Demo demo(opciones(8, 2000, 2));
    const int pendientes = demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NULL")).toInt();
    // Of 2000 vouchers, between 300 and 500 (15% to 25%) must still be pending, meaning they have
    // no delivery date.
    QVERIFY2(pendientes >= 300 && pendientes <= 500, qPrintable(QString::number(pendientes)));
    // Dates over the last two months, never on a Sunday; deliveries before today.
    const QRegularExpression dia(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QRegularExpression momento(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    int entregados = 0;
    for (const QVariantList& f : demo.filas(QStringLiteral("SELECT Fecha, FechaEntrega FROM V_MV_CPTE"))) {
        const QString fecha = f.at(0).toString();
        QVERIFY2(dia.match(fecha).hasMatch(), qPrintable(fecha));
        const QDate d = QDate::fromString(fecha, Qt::ISODate);
        // The window runs from 59 days before today up to today, because the lower bound is
        // strict.
        QVERIFY(d <= kHoy && d > kHoy.addDays(-60));
        QVERIFY(d.dayOfWeek() != Qt::Sunday);
        if (f.at(1).isNull())
            continue;
        ++entregados;
        const QString entrega = f.at(1).toString();
        QVERIFY2(momento.match(entrega).hasMatch(), qPrintable(entrega));
        const QDate e = QDate::fromString(entrega.left(10), Qt::ISODate);
        // A delivery falls on or after its voucher's date and before today, never on today.
        QVERIFY(e >= d && e < kHoy);
    }
    QCOMPARE(entregados, 2000 - pendientes);
    // Since deliveries come strictly before today, a voucher dated today must still be pending.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE Fecha = '%1' AND FechaEntrega IS NOT NULL")
                            .arg(kHoy.toString(Qt::ISODate))).toInt(), 0);
}

void TstDemoDatabase::totalesDeAcuerdoConLasLineas()
{
    // The packages of a voucher are the sum of its lines, whichever of the two the system adds up.
    const Demo demo(opciones(4, 300, 5));
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE c WHERE c.BL <> (SELECT SUM(Cantidad) FROM "
                                       "V_mv_CpteInsumos i WHERE i.Tc = c.Tc AND i.IdComprobante = c.IdComprobante)"))
                 .toInt(), 0);
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE Importe <= 0 OR Kg <= 0 OR M3 <= 0")).toInt(), 0);
    // Lines name articles on sale.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_mv_CpteInsumos i JOIN MA_ARTICULOS a "
                                       "ON a.IDARTICULO = i.IdArticulo WHERE a.SUSPENDIDO = 0")).toInt(), 1500);
}

void TstDemoDatabase::configuracion_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::newRow("decimales") << "CantidadDecimales" << "2";
    QTest::newRow("proforma") << "UsaFacturaProforma" << "NO";
    QTest::newRow("filas de consulta") << "TopConsArt" << "1000";
    QTest::newRow("tipos elegidos") << "QUVA_TC" << "('FA','RE')";
    QTest::newRow("unidad de bultos") << "UNIDADDEMEDIDA_BL" << "BULTOS";
    QTest::newRow("empresa") << "NOMBRE" << "Distribuidora del Litoral S.A.";
    // This key is written in mixed case to exercise the lookup by case described in configuracion.
    QTest::newRow("carpeta del vendedor 3") << "QUVA_Vdor_3" << "/demo/palm/vdor3/";
}

void TstDemoDatabase::configuracion()
{
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    // Settings are checked on a demo with no vouchers, so they must not depend on the vouchers
    // being created.
    const Demo demo(opciones(3, 0, 0));
    // Looked up in the caller's letter case, as the settings reader does.
    const QList<QVariantList> filas = demo.filas(
        QStringLiteral("SELECT VALOR, Grupo, PoliticaNegocio, Clave FROM ta_configuracion WHERE CLAVE = '%1'").arg(clave));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.at(0).at(0).toString(), valor);
    QCOMPARE(filas.at(0).at(1).toString(), QStringLiteral("DATOS"));
    QCOMPARE(filas.at(0).at(2).toInt(), 0);
    // Whatever case the caller used, the stored key must be the upper-case form, with group
    // "DATOS" and PoliticaNegocio 0.
    QCOMPARE(filas.at(0).at(3).toString(), clave.toUpper());
}

void TstDemoDatabase::usuariosYTipos()
{
    const Demo demo(opciones(2, 500, 1));
    QCOMPARE(demo.valor(QStringLiteral("SELECT Administrador FROM ta_usuarios WHERE nombre = 'admin'")).toInt(), 1);
    QCOMPARE(demo.valor(QStringLiteral("SELECT Administrador FROM ta_usuarios WHERE nombre = 'vendedor'")).toInt(), 0);
    // The sales types must be exactly these five codes. The next check requires other systems to
    // have types as well.
    QCOMPARE(demo.filas(QStringLiteral("SELECT CODIGO FROM V_TA_CPTE WHERE V_TA_CPTE.SISTEMA = 'VENTAS' ORDER BY CODIGO")),
             (QList<QVariantList>{{QStringLiteral("FA")}, {QStringLiteral("FB")}, {QStringLiteral("FP")},
                                  {QStringLiteral("NC")}, {QStringLiteral("RE")}}));
    QVERIFY(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_CPTE WHERE SISTEMA <> 'VENTAS'")).toInt() > 0);
    // Vouchers are sales vouchers, of every sales type, pro-formas included.
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(DISTINCT c.Tc) FROM V_MV_CPTE c JOIN V_TA_CPTE t "
                                       "ON t.CODIGO = c.Tc WHERE t.SISTEMA = 'VENTAS'")).toInt(), 5);
    QCOMPARE(demo.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE Tc NOT IN "
                                       "(SELECT CODIGO FROM V_TA_CPTE WHERE SISTEMA = 'VENTAS')")).toInt(), 0);
}

void TstDemoDatabase::clavesDeClientesCodificadas()
{
    const Demo demo(opciones(2, 800, 1), conPrefijo);
    const int clientes = demo.valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")).toInt();
    const int conClave = demo.valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTASADIC WHERE Clave IS NOT NULL")).toInt();
    const int sinClave = demo.valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTASADIC WHERE Clave IS NULL")).toInt();
    QVERIFY(conClave > 0);
    QVERIFY(sinClave > 0);
    QVERIFY(conClave + sinClave < clientes);  // some customers have no additional row at all
    for (const QVariantList& f : demo.filas(QStringLiteral("SELECT Clave FROM MA_CUENTASADIC WHERE Clave IS NOT NULL"))) {
        const QString clave = f.at(0).toString();
        // The 4 characters of "cod:" plus up to 15 more means the key before encoding is at most
        // 15 characters.
        QVERIFY2(clave.startsWith(QLatin1String("cod:")) && clave.size() <= 4 + 15, qPrintable(clave));
    }
    // Without an encoder the keys are stored as they are.
    const Demo llana(opciones(2, 800, 1));
    // Both demos use the same options and seed, so they hold the same keys. valor compares only
    // the first key by Codigo: the plain one with "cod:" added must equal the encoded one.
    QCOMPARE(llana.valor(QStringLiteral("SELECT 'cod:' || Clave FROM MA_CUENTASADIC WHERE Clave IS NOT NULL ORDER BY Codigo")),
             demo.valor(QStringLiteral("SELECT Clave FROM MA_CUENTASADIC WHERE Clave IS NOT NULL ORDER BY Codigo")));
}

void TstDemoDatabase::familiasEnArbol()
{
    // Levels come from the code length: every code's parent is itself less two characters.
    const Demo demo(opciones(1, 0, 0));
    const QList<QVariantList> familias = demo.filas(QStringLiteral("SELECT IDFAMILIA FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"));
    QVERIFY(familias.size() > 3);
    QSet<QString> vistas;
    int terceros = 0;
    for (const QVariantList& f : familias) {
        const QString codigo = f.at(0).toString();
        // Codes have 2, 4 or 6 characters, one level per pair.
        QVERIFY(codigo.size() % 2 == 0 && codigo.size() <= 6);
        if (codigo.size() > 2)
            QVERIFY2(vistas.contains(codigo.left(codigo.size() - 2)), qPrintable(codigo));
        terceros += codigo.size() == 6;
        vistas.insert(codigo);
    }
    // At least one family must reach the third level, with a 6-character code.
    QVERIFY(terceros > 0);
}

QTEST_GUILESS_MAIN(TstDemoDatabase)
#include "tst_demodatabase.moc"
