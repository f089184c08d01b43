// The exchange files written for the handhelds, byte for byte: the 171-byte customers
// records and 60-byte detail records, the replacement of a folder's old files at its
// first voucher, shared folders, a deletion that fails, and a retried voucher.
#include "AppError.h"
#include "Comprobante.h"
#include "IntercambioArchivos.h"
#include "IntercambioEscritor.h"
#include "IntercambioPrueba.h"
#include "Recordset.h"
#include "ScriptedPrompts.h"
#include "TextoVb.h"
#include "Utiles.h"
#include "VbText.h"
#include <QtTest>
#include <memory>

namespace {
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30));
QDateTime ahoraFijo()
{
    return kAhora;
}

// The record of voucher 1 as the handheld must receive it.
const QByteArray kRegistro1 = QByteArray("C001           ")  // account, 15
    + "Juan Perez     "                                      // name, 15
    + "Av. Siempreviva 742           "                       // address, 30
    + "Springfield                   "                       // town, 30
    + "01/03/2004"                                           // voucher date, 10
    + "FA  "                                                 // type code, 4
    + "0001-00000001"                                        // number, 13
    + "7     "                                               // packages, 6
    + "P"                                                    // state
    + "1234           "                                      // decoded key, 15
    + "               "                                      // blanks, 15
    + "00/00/0000"                                           // delivery date
    + "00:00"                                                // delivery time
    + "\r\n";

const QByteArray kLinea1
    = QByteArray("FA  ") + "0001-00000001" + "ART1           " + "Yerba 1kg           " + "5     " + "\r\n";
}  // namespace

class TstIntercambio : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void generaLosArchivosDeCadaVendedor();
    void camposDelRegistro_data();
    void camposDelRegistro();
    void lineasDelDetalle();
    void reemplazaLosArchivosViejos_data();
    void reemplazaLosArchivosViejos();
    void carpetaCompartida();
    void sinPendientesNoTocaNada();
    void vendedorSinCarpeta();
    void reintentoReanudaDondeFallo();

private:
    // The generation loop of the voucher query: every pending voucher, seller first.
    void generar(IntercambioEscritor& escritor);
    void cargarVendedores12();
    QString carpeta(const QString& nombre) const { return m_base->tmp().path() + nombre + QLatin1Char('/'); }

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    QDateTime (*m_ahoraPrevio)() = nullptr;
};

void TstIntercambio::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_base->conectar();
    m_ahoraPrevio = ModGlobal::ahora;
    ModGlobal::ahora = &ahoraFijo;
    m_base->tmp().makeFolder(QStringLiteral("vdor1"));
    m_base->tmp().makeFolder(QStringLiteral("vdor2"));
}

void TstIntercambio::cleanup()
{
    ModGlobal::ahora = m_ahoraPrevio;
    m_prompts.reset();
    m_base.reset();
}

void TstIntercambio::generar(IntercambioEscritor& escritor)
{
    Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE FechaEntrega is null order by idvendedor, Id");
    DB_Dll::instance().AbrirRecordset(sql, rs);
    QCOMPARE(rs.state(), 1);
    while (!rs.eof()) {
        const QString vendedor = TextoVb::Trim(Utiles::SinNuloTexto(rs.value(QStringLiteral("IdVendedor"))));
        const long bultos = Comprobante::TotalBultos(Utiles::SinNuloTexto(rs.value(QStringLiteral("Tc"))),
                                                     Utiles::SinNuloTexto(rs.value(QStringLiteral("IdComprobante"))));
        escritor.escribir(rs, vendedor, bultos, IntercambioArchivos::NombreArchivoDet(vendedor));
        rs.moveNext();
    }
    escritor.cerrar();
}

// Seller 1: three pending vouchers and a delivered one; seller 2: two pending vouchers.
void TstIntercambio::cargarVendedores12()
{
    IntercambioPrueba& b = *m_base;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta(QStringLiteral("vdor1")));
    b.vendedor(QStringLiteral("   2"), QStringLiteral("Beto"), carpeta(QStringLiteral("vdor2")));
    b.cliente(QStringLiteral("C001"), Utiles::CodificarClave(QStringLiteral("1234")));
    b.cliente(QStringLiteral("C002"), Utiles::CodificarClave(QStringLiteral("ABC")));
    b.cliente(QStringLiteral("C004"), QString(""));
    b.comprobante(
        {1, "FA", "0001-00000001", "2004-03-01", "C001", "Juan Perez", "Av. Siempreviva 742", "Springfield", "   1"});
    b.comprobante(
        {2, "RE", "0001-00000002", "2004-03-02", "C002", "Distribuidora del Sur SA", "Belgrano 10", "Rosario", "   1"});
    b.comprobante({3, "FA", "0001-00000003", "2004-03-03", "C003", QString::fromUtf8("Peña Hnos"), "Mitre 5",
                   QString::fromUtf8("Córdoba"), "   1"});
    b.comprobante({4, "FA", "0002-00000001", "2004-03-04", "C004", "Kiosco Uno", "San Martin 1", "Salta", "   2"});
    b.comprobante(
        {5, "NCA", "0002-00000002", "2004-03-05", "C001", "Juan Perez", "Av. Siempreviva 742", "Springfield", "   2"});
    b.comprobante({6, "FA", "0001-00000009", "2004-02-01", "C001", "Juan Perez", "x", "y", "   1",
                   QStringLiteral("2004-02-02 10:00:00")});
    b.linea("FA", "0001-00000001", "ART1", "Yerba 1kg", 5);
    b.linea("FA", "0001-00000001", "ART2", "Azucar", 2);
    b.linea("RE", "0001-00000002", "  ART3  ", "Descripcion muy larga de articulo", 5);
    b.linea("FA", "0001-00000003", "ART1", "Yerba 1kg", 1.5);
    b.linea("FA", "0002-00000001", "ART2", "Azucar", 3);
    b.linea("FA", "0001-00000009", "ART9", "Ya entregado", 1);
}

void TstIntercambio::generaLosArchivosDeCadaVendedor()
{
    cargarVendedores12();
    IntercambioEscritor escritor;
    generar(escritor);

    const QByteArray clientes1 = IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT");
    const QByteArray clientes2 = IntercambioPrueba::leer(carpeta("vdor2") + "CLIENTES.TXT");
    QCOMPARE(clientes1.size(), 513);
    QCOMPARE(clientes2.size(), 342);
    QCOMPARE(kRegistro1.size(), 171);
    QCOMPARE(clientes1.left(171), kRegistro1);
    // Every record: state P, the delivery placeholders and CR LF.
    for (const QByteArray& archivo : {clientes1, clientes2}) {
        for (int k = 0; k < archivo.size() / 171; ++k) {
            const QByteArray r = archivo.mid(k * 171, 171);
            QCOMPARE(r.mid(123, 1), QByteArray("P"));
            QCOMPARE(r.mid(154, 17), QByteArray("00/00/000000:00\r\n"));
        }
    }
    // Vouchers in the order of the pending statement; the delivered one is not sent.
    QCOMPARE(clientes1.mid(104, 13) + clientes1.mid(171 + 104, 13) + clientes1.mid(342 + 104, 13),
             QByteArray("0001-000000010001-000000020001-00000003"));
    QVERIFY(!clientes1.contains("0001-00000009"));

    // One 60-byte record per line, voucher after voucher, in the order the database gives them.
    const QByteArray detalle1 = IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT");
    const QByteArray detalle2 = IntercambioPrueba::leer(carpeta("vdor2") + "DETALLE.TXT");
    QCOMPARE(detalle1.size(), 4 * 60);
    QCOMPARE(detalle2.size(), 1 * 60);
    QCOMPARE(detalle1.left(60), kLinea1);
    QCOMPARE(detalle1.mid(60, 32), QByteArray("FA  0001-00000001ART2           "));
    QCOMPARE(detalle1.mid(120, 17), QByteArray("RE  0001-00000002"));
    QCOMPARE(detalle1.mid(180, 17), QByteArray("FA  0001-00000003"));
    QCOMPARE(detalle2.left(17), QByteArray("FA  0002-00000001"));
    QVERIFY(m_base->testigos().isEmpty());

    const auto carpetas = escritor.carpetas();
    QCOMPARE(carpetas->size(), 2);
    QCOMPARE(carpetas->at(0).comprobantes, 3L);
    QCOMPARE(carpetas->at(1).comprobantes, 2L);
    QCOMPARE(carpetas->at(1).carpeta, carpeta("vdor2"));
}

void TstIntercambio::camposDelRegistro_data()
{
    QTest::addColumn<QString>("vendedor");
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("esperado");
    QTest::newRow("name of 24 characters cut at 15")
        << QStringLiteral("vdor1") << 2 << 15 << QByteArray("Distribuidora d");
    QTest::newRow("2-character type code and two blanks") << QStringLiteral("vdor1") << 2 << 100 << QByteArray("RE  ");
    QTest::newRow("3-character type code") << QStringLiteral("vdor2") << 2 << 100 << QByteArray("NCA ");
    QTest::newRow("5 packages: 5 and five blanks") << QStringLiteral("vdor1") << 2 << 117 << QByteArray("5     ");
    QTest::newRow("1.5 packages round to 2") << QStringLiteral("vdor1") << 3 << 117 << QByteArray("2     ");
    QTest::newRow("decoded key") << QStringLiteral("vdor1") << 2 << 124 << QByteArray("ABC            ");
    QTest::newRow("customer without a row: blanks") << QStringLiteral("vdor1") << 3 << 124 << QByteArray(15, ' ');
    QTest::newRow("customer with an empty key: blanks") << QStringLiteral("vdor2") << 1 << 124 << QByteArray(15, ' ');
    QTest::newRow("Windows-1252 name") << QStringLiteral("vdor1") << 3 << 15
                                       << QByteArray(
                                              "Pe\xF1"
                                              "a Hnos      ");
    QTest::newRow("Windows-1252 town") << QStringLiteral("vdor1") << 3 << 60
                                       << QByteArray("C\xF3rdoba") + QByteArray(23, ' ');
    QTest::newRow("voucher date day first") << QStringLiteral("vdor2") << 2 << 90 << QByteArray("05/03/2004");
}

void TstIntercambio::camposDelRegistro()
{
    QFETCH(QString, vendedor);
    QFETCH(int, registro);
    QFETCH(int, offset);
    QFETCH(QByteArray, esperado);
    cargarVendedores12();
    IntercambioEscritor escritor;
    generar(escritor);
    const QByteArray clientes = IntercambioPrueba::leer(carpeta(vendedor) + "CLIENTES.TXT");
    QCOMPARE(clientes.mid((registro - 1) * 171 + offset, esperado.size()), esperado);
}

void TstIntercambio::lineasDelDetalle()
{
    cargarVendedores12();
    IntercambioEscritor escritor;
    generar(escritor);
    const QByteArray detalle = IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT");
    // Article code trimmed, description cut at 20, quantity in the system's number format.
    QCOMPARE(detalle.mid(120, 60), QByteArray("RE  0001-00000002ART3           Descripcion muy larg5     \r\n"));
    const QByteArray cantidad = (QStringLiteral("1") + VbText::decimalSeparator() + QStringLiteral("5   ")).toLatin1();
    QCOMPARE(detalle.mid(180 + 52, 8), cantidad + "\r\n");
}

void TstIntercambio::reemplazaLosArchivosViejos_data()
{
    QTest::addColumn<bool>("borra");
    QTest::addColumn<int>("largo");
    QTest::newRow("old files deleted: only the new records") << true << 513;
    QTest::newRow("deletion fails: new records after the old ones") << false << 342 + 513;
}

void TstIntercambio::reemplazaLosArchivosViejos()
{
    QFETCH(bool, borra);
    QFETCH(int, largo);
    cargarVendedores12();
    const QByteArray viejos = QByteArray(171, 'v').replace(169, 2, "\r\n").repeated(2);
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", viejos);
    IntercambioPrueba::escribir(carpeta("vdor1") + "DETALLE.TXT", QByteArray(60, 'd'));
    IntercambioEscritor escritor;
    escritor.borrarArchivo = [borra](const QString& archivo) { return borra && QFile::remove(archivo); };
    generar(escritor);

    const QByteArray clientes = IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT");
    QCOMPARE(clientes.size(), largo);
    QCOMPARE(clientes.right(513).left(171), kRegistro1);
    QCOMPARE(clientes.startsWith(viejos), !borra);
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT").startsWith(QByteArray(60, 'd')), !borra);
    // The old pair is kept under TESTIGO, day and time of the copy and the seller.
    QCOMPARE(m_base->testigos(), QStringList({"20240315/1030-1/CLIENTES.TXT", "20240315/1030-1/DETALLE.TXT"}));
    QCOMPARE(IntercambioPrueba::leer(m_base->tmp().file("TESTIGO/20240315/1030-1/CLIENTES.TXT")), viejos);
}

void TstIntercambio::carpetaCompartida()
{
    IntercambioPrueba& b = *m_base;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta(QStringLiteral("vdor1")));
    b.vendedor(QStringLiteral("   2"), QStringLiteral("Beto"), carpeta(QStringLiteral("vdor2")));
    b.vendedor(QStringLiteral("   3"), QStringLiteral("Caro"), carpeta(QStringLiteral("vdor1")));
    b.comprobante({1, "FA", "1-1", "2004-03-01", "C1", "Uno", "d", "l", "   1"});
    b.comprobante({2, "FA", "1-2", "2004-03-01", "C1", "Uno", "d", "l", "   1"});
    b.comprobante({3, "FA", "2-1", "2004-03-01", "C2", "Dos", "d", "l", "   2"});
    b.comprobante({4, "FA", "3-1", "2004-03-01", "C3", "Tres", "d", "l", "   3"});
    b.linea("FA", "1-1", "A", "a", 1);
    b.linea("FA", "3-1", "B", "b", 1);
    IntercambioEscritor escritor;
    generar(escritor);

    // The shared folder is replaced again at seller 3: only its voucher stays there.
    const QByteArray compartido = IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT");
    QCOMPARE(compartido.size(), 171);
    QCOMPARE(compartido.mid(104, 13), QByteArray("3-1          "));
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT").size(), 60);
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor2") + "CLIENTES.TXT").size(), 171);
    // Seller 1's records are in the copy made when seller 3 replaced them.
    QCOMPARE(m_base->testigos(), QStringList({"20240315/1030-3/CLIENTES.TXT", "20240315/1030-3/DETALLE.TXT"}));
    const QByteArray copia = IntercambioPrueba::leer(m_base->tmp().file("TESTIGO/20240315/1030-3/CLIENTES.TXT"));
    QCOMPARE(copia.size(), 342);
    QCOMPARE(copia.mid(104, 3) + copia.mid(171 + 104, 3), QByteArray("1-11-2"));
    QCOMPARE(escritor.carpetas()->size(), 3);
}

void TstIntercambio::sinPendientesNoTocaNada()
{
    cargarVendedores12();
    m_base->ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = '2004-04-01 00:00:00'"));
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", "viejo");
    IntercambioEscritor escritor;
    generar(escritor);
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT"), QByteArray("viejo"));
    QVERIFY(!QFile::exists(carpeta("vdor2") + "CLIENTES.TXT"));
    QVERIFY(m_base->testigos().isEmpty());
    QVERIFY(escritor.carpetas()->isEmpty());
}

void TstIntercambio::vendedorSinCarpeta()
{
    m_base->vendedor(QStringLiteral("   7"), QStringLiteral("Sin carpeta"));
    m_base->comprobante({1, "FA", "7-1", "2004-03-01", "C1", "Uno", "d", "l", "   7"});
    IntercambioEscritor escritor;
    // The missing setting gives a folder that does not exist: the open fails and says where.
    try {
        generar(escritor);
        QFAIL("the voucher was written without a folder");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrNum::PathNotFound);
        QVERIFY2(e.source.endsWith(QLatin1String("CLIENTES.TXT")), qPrintable(e.source));
    }
}

void TstIntercambio::reintentoReanudaDondeFallo()
{
    cargarVendedores12();
    // A folder where the detail file should be: the detail lines cannot be written.
    QVERIFY(QDir().mkpath(carpeta("vdor1") + "DETALLE.TXT"));
    Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE Id = 1");
    DB_Dll::instance().AbrirRecordset(sql, rs);
    IntercambioEscritor escritor;
    const QString detalle = IntercambioArchivos::NombreArchivoDet(QStringLiteral("1"));
    QVERIFY_THROWS_EXCEPTION(AppError, escritor.escribir(rs, QStringLiteral("1"), 7, detalle));
    QVERIFY(QDir(carpeta("vdor1") + "DETALLE.TXT").removeRecursively());
    // Retry: the customers record already written is not written again.
    escritor.escribir(rs, QStringLiteral("1"), 7, detalle);
    escritor.cerrar();
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT"), kRegistro1);
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT").size(), 2 * 60);
}

QTEST_MAIN(TstIntercambio)
#include "tst_intercambio.moc"
