// The exchange files written for the handhelds, byte for byte: the 171-byte customers
// records and 60-byte detail records, the replacement of a folder's old files at its
// first voucher, shared folders, a deletion that fails, and a retried voucher; folders
// that cannot be used, values that do not fit their fields, a run cut short (no short
// pair), the bridge that keeps a whole pair during the swap, and names taken by a pipe,
// a folder or a link.
#include "AppError.h"
#include "Comprobante.h"
#include "ConsultaComprobantes.h"
#include "DefDetallePalm.h"
#include "MontajeTmpfs.h"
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
#include <sys/stat.h>

namespace {
// Fixed clock for every test: the copies of old pairs land under TESTIGO in a folder named from
// this instant and the seller, so 2024-03-15 10:30 for seller 1 gives "20240315/1030-1", the path
// the tests compare against.
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30));
// A plain function rather than a lambda with captures, because init stores its address in
// ModGlobal::ahora, which takes a function pointer.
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

// Every file below carpeta, hidden ones too, relative to it.
QStringList archivos(const QString& carpeta)
{
    // QDir::Hidden and QDir::System are needed so that dot-prefixed aside files such as
    // ".CLIENTES.TXT.nuevo" and special files like a FIFO are listed too. Paths come back relative
    // to carpeta (for example "vdor1/CLIENTES.TXT") and sorted, so lists can be compared with
    // QCOMPARE whatever order the iterator walks in.
    QStringList lista;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        lista << QDir(carpeta).relativeFilePath(it.next());
    lista.sort();
    return lista;
}

// The detail record of the first line of voucher 1: type 4, number 13, article 15, description 20,
// quantity 6 and CR LF, so 4+13+15+20+6+2 = 60 bytes.
const QByteArray kLinea1
    = QByteArray("FA  ") + "0001-00000001" + "ART1           " + "Yerba 1kg           " + "5     " + "\r\n";
}  // namespace

// Each slot gets a fresh database, temporary tree and scripted prompts from init, and they are
// dropped in cleanup, so no test sees another's files or answers.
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
    void carpetaInutilizable_data();
    void carpetaInutilizable();
    void desbordeDeCampo_data();
    void desbordeDeCampo();
    void cantidadEnSuCampo_data();
    void cantidadEnSuCampo();
    void abortoDejaElParViejo_data();
    void abortoDejaElParViejo();
    void parPuente();
    void destinoQueNoEsArchivo_data();
    void destinoQueNoEsArchivo();
    void enlaceSeEscribeAtravesDe();
    void reintentoReanudaDondeFallo();

private:
    // The generation loop of the voucher query: every pending voucher, seller first.
    void generar(IntercambioEscritor& escritor);
    // The same through the voucher query, with its error dialog.
    void correr(IntercambioEscritor& escritor);
    void cargarVendedores12();
    // Folder path with its trailing slash, the form in which the sellers' folder settings are
    // stored and file names are appended.
    QString carpeta(const QString& nombre) const { return m_base->tmp().path() + nombre + QLatin1Char('/'); }

    // Recreated in init and released in cleanup, so the temporary folders and the database live
    // exactly as long as one test function or data row.
    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The clock function in place before init, put back by cleanup so later code sees the real
    // time again.
    QDateTime (*m_ahoraPrevio)() = nullptr;
    // A generation run lists nothing.
    struct SinListas : DestinoConsulta {
        void pendiente(const FilaComprobante&) override {}
        void entregado(const FilaComprobante&) override {}
        void totales(const TotalesConsulta&) override {}
    } m_destino;
};

void TstIntercambio::init()
{
    // Prompts are created before anything can show a dialog; tests that expect a dialog script its
    // answers through m_prompts.
    m_base = std::make_unique<IntercambioPrueba>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_base->conectar();
    m_ahoraPrevio = ModGlobal::ahora;
    // Replaced after saving the previous pointer, so cleanup can restore it even if the test fails
    // halfway.
    ModGlobal::ahora = &ahoraFijo;
    // vdor1 and vdor2 exist for every test; tests that need a missing or unusable folder point the
    // seller's setting elsewhere instead of deleting these.
    m_base->tmp().makeFolder(QStringLiteral("vdor1"));
    m_base->tmp().makeFolder(QStringLiteral("vdor2"));
}

void TstIntercambio::cleanup()
{
    // The clock is restored before the fixtures are destroyed.
    ModGlobal::ahora = m_ahoraPrevio;
    m_prompts.reset();
    m_base.reset();
}

void TstIntercambio::generar(IntercambioEscritor& escritor)
{
    Recordset rs;
    // Pending means FechaEntrega is null. Ordering by idvendedor groups each seller's vouchers, so
    // the writer meets every folder in one stretch, and Id keeps the order checked in the
    // customers file.
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE FechaEntrega is null order by idvendedor, Id");
    DB_Dll::instance().AbrirRecordset(sql, rs);
    // The loop below only runs on an open recordset; a failed query stops the test here instead of
    // producing empty files.
    QCOMPARE(rs.state(), 1);
    while (!rs.eof()) {
        // IdVendedor is stored with leading blanks ("   1"); the trimmed "1" is what names the
        // detail file and the TESTIGO folder ("1030-1").
        const QString vendedor = TextoVb::Trim(Utiles::SinNuloTexto(rs.value(QStringLiteral("IdVendedor"))));
        // Packages come from the voucher's lines: voucher 1 has lines of 5 and 2, so 7, which is
        // the "7     " in kRegistro1.
        const long bultos = Comprobante::TotalBultos(Utiles::SinNuloTexto(rs.value(QStringLiteral("Tc"))),
                                                     Utiles::SinNuloTexto(rs.value(QStringLiteral("IdComprobante"))));
        escritor.escribir(rs, vendedor, bultos, IntercambioArchivos::NombreArchivoDet(vendedor));
        rs.moveNext();
    }
    // Called once after the last voucher; files and results are inspected only after it.
    escritor.cerrar();
}

void TstIntercambio::correr(IntercambioEscritor& escritor)
{
    // Every test voucher is dated 2004, so a start date in 2000 lets all of them through the
    // filter.
    FiltrosConsulta filtros;
    filtros.fechaDesde = QStringLiteral("01/01/2000");
    // Unlike generar, this path shows errors through the prompt dialog, whose Abort or Ignore
    // answer decides whether the run goes on.
    ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), m_destino, &escritor).ejecutar();
}

// Seller 1: three pending vouchers and a delivered one; seller 2: two pending vouchers.
void TstIntercambio::cargarVendedores12()
{
    // Voucher 6 is delivered and must never reach a file; customer C003 has no customer row and
    // C004 an empty key, which feed the blank-key cases.
    IntercambioPrueba& b = *m_base;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta(QStringLiteral("vdor1")));
    b.vendedor(QStringLiteral("   2"), QStringLiteral("Beto"), carpeta(QStringLiteral("vdor2")));
    // Keys are stored encoded; the record must carry the decoded "1234".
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
    // Voucher 5 has no lines: seller 2 gets two customers records but only voucher 4's single
    // detail line.
    b.comprobante(
        {5, "NCA", "0002-00000002", "2004-03-05", "C001", "Juan Perez", "Av. Siempreviva 742", "Springfield", "   2"});
    b.comprobante({6, "FA", "0001-00000009", "2004-02-01", "C001", "Juan Perez", "x", "y", "   1",
                   QStringLiteral("2004-02-02 10:00:00")});
    b.linea("FA", "0001-00000001", "ART1", "Yerba 1kg", 5);
    b.linea("FA", "0001-00000001", "ART2", "Azucar", 2);
    // The blanks around the article code and the 33-character description check trimming and the
    // cut at 20.
    b.linea("RE", "0001-00000002", "  ART3  ", "Descripcion muy larga de articulo", 5);
    // A fractional quantity: packages round to 2, while the detail keeps 1.5 in the system's
    // number format.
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
    // 513 = 3 records of 171 for seller 1 (vouchers 1, 2, 3); 342 = 2 records for seller 2
    // (vouchers 4, 5).
    QCOMPARE(clientes1.size(), 513);
    QCOMPARE(clientes2.size(), 342);
    QCOMPARE(kRegistro1.size(), 171);
    QCOMPARE(clientes1.left(171), kRegistro1);
    // Every record: state P, the delivery placeholders and CR LF.
    for (const QByteArray& archivo : {clientes1, clientes2}) {
        // Offsets 123 and 154 come from the field widths in kRegistro1: the state sits after
        // 15+15+30+30+10+4+13+6 = 123 bytes.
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
    // Seller 1: two lines for voucher 1, one each for vouchers 2 and 3; seller 2: the one line of
    // voucher 4.
    QCOMPARE(detalle1.size(), 4 * 60);
    QCOMPARE(detalle2.size(), 1 * 60);
    QCOMPARE(detalle1.left(60), kLinea1);
    QCOMPARE(detalle1.mid(60, 32), QByteArray("FA  0001-00000001ART2           "));
    QCOMPARE(detalle1.mid(120, 17), QByteArray("RE  0001-00000002"));
    QCOMPARE(detalle1.mid(180, 17), QByteArray("FA  0001-00000003"));
    QCOMPARE(detalle2.left(17), QByteArray("FA  0002-00000001"));
    // No old files existed in either folder, so nothing was copied aside.
    QVERIFY(m_base->testigos().isEmpty());

    // One result per seller in the order the run met them; lines are counted per seller, 4 for
    // seller 1.
    const auto resultados = escritor.resultados();
    QCOMPARE(resultados->size(), 2);
    QCOMPARE(resultados->at(0).comprobantes, 3L);
    QCOMPARE(resultados->at(0).lineas, 4L);
    QCOMPARE(resultados->at(1).comprobantes, 2L);
    QCOMPARE(resultados->at(1).carpeta, carpeta("vdor2"));
    QCOMPARE(resultados->at(1).estado, IntercambioEscritor::Estado::Escrito);
}

void TstIntercambio::camposDelRegistro_data()
{
    // registro is 1-based within the seller's customers file and offset is the field's position
    // inside the 171-byte record.
    QTest::addColumn<QString>("vendedor");
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("esperado");
    QTest::newRow("name of 24 characters cut at 15")
        << QStringLiteral("vdor1") << 2 << 15 << QByteArray("Distribuidora d");
    QTest::newRow("2-character type code and two blanks") << QStringLiteral("vdor1") << 2 << 100 << QByteArray("RE  ");
    QTest::newRow("3-character type code") << QStringLiteral("vdor2") << 2 << 100 << QByteArray("NCA ");
    QTest::newRow("5 packages: 5 and five blanks") << QStringLiteral("vdor1") << 2 << 117 << QByteArray("5     ");
    // Voucher 3 is seller 1's third record, with a single line of 1.5 packages.
    QTest::newRow("1.5 packages round to 2") << QStringLiteral("vdor1") << 3 << 117 << QByteArray("2     ");
    QTest::newRow("decoded key") << QStringLiteral("vdor1") << 2 << 124 << QByteArray("ABC            ");
    QTest::newRow("customer without a row: blanks") << QStringLiteral("vdor1") << 3 << 124 << QByteArray(15, ' ');
    QTest::newRow("customer with an empty key: blanks") << QStringLiteral("vdor2") << 1 << 124 << QByteArray(15, ' ');
    // The name goes out in Windows-1252, one byte per character, so the field stays 15 bytes wide.
    QTest::newRow("Windows-1252 name") << QStringLiteral("vdor1") << 3 << 15
                                       << QByteArray(
                                              "Pe\xF1"
                                              "a Hnos      ");
    QTest::newRow("Windows-1252 town") << QStringLiteral("vdor1") << 3 << 60
                                       << QByteArray("C\xF3rdoba") + QByteArray(23, ' ');
    // Voucher 5, stored as 2004-03-05, is seller 2's second record.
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
    // Record 2 at offset 100 reads from byte 171 + 100 = 271, for as many bytes as the expected
    // value.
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
    // Built with the system's decimal separator so the comparison holds whatever the locale; the
    // quantity starts at 52 in the fourth record (180 + 52), 6 characters plus CR LF.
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
    // Two old 171-byte records of 'v', each ending in CR LF: 342 bytes.
    const QByteArray viejos = QByteArray(171, 'v').replace(169, 2, "\r\n").repeated(2);
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", viejos);
    IntercambioPrueba::escribir(carpeta("vdor1") + "DETALLE.TXT", QByteArray(60, 'd'));
    IntercambioEscritor escritor;
    // When borra is false the hook reports failure without deleting, so the writer appends to the
    // old files; the expected length is then 342 + 513.
    escritor.borrarArchivo = [borra](const QString& archivo) { return borra && QFile::remove(archivo); };
    generar(escritor);

    const QByteArray clientes = IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT");
    QCOMPARE(clientes.size(), largo);
    // The last 513 bytes are the new records in both rows, so their first 171 must equal
    // kRegistro1.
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
    // Numbers shorter than 13 characters are padded with blanks, as "3-1          " below shows.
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
    // Three results, one per seller, even though two of them share a folder.
    QCOMPARE(escritor.resultados()->size(), 3);
}

void TstIntercambio::sinPendientesNoTocaNada()
{
    cargarVendedores12();
    // With every voucher delivered the query returns no rows: existing files stay as they were and
    // no folder is touched or copied.
    m_base->ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = '2004-04-01 00:00:00'"));
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", "viejo");
    IntercambioEscritor escritor;
    generar(escritor);
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT"), QByteArray("viejo"));
    QVERIFY(!QFile::exists(carpeta("vdor2") + "CLIENTES.TXT"));
    QVERIFY(m_base->testigos().isEmpty());
    QVERIFY(escritor.resultados()->isEmpty());
}

void TstIntercambio::carpetaInutilizable_data()
{
    // "<tmp>" is replaced by the temporary path and "<ro>" by a read-only mount.
    QTest::addColumn<QString>("ajuste");  // seller 2's folder setting; "@" for none at all
    QTest::addColumn<QString>("dice");    // what its message says
    QTest::newRow("no setting") << QStringLiteral("@") << QStringLiteral("no tiene carpeta de intercambio configurada");
    QTest::newRow("empty setting") << QString("") << QStringLiteral("no tiene carpeta de intercambio configurada");
    QTest::newRow("relative path") << QStringLiteral("palm/vdor2/") << QStringLiteral("no es una ruta completa");
    QTest::newRow("Windows path") << QStringLiteral("c:\\palm\\vdor2\\") << QStringLiteral("no es una ruta completa");
    QTest::newRow("missing folder") << QStringLiteral("<tmp>falta/") << QStringLiteral("no existe");
    QTest::newRow("a file in its place") << QStringLiteral("<tmp>archivo") << QStringLiteral("no es una carpeta");
    QTest::newRow("read-only disk") << QStringLiteral("<ro>") << QStringLiteral("no se puede escribir");
}

void TstIntercambio::carpetaInutilizable()
{
    QFETCH(QString, ajuste);
    QFETCH(QString, dice);
    // The read-only mount is made only for its row; where it cannot be mounted the row is skipped
    // with the mount's error.
    std::unique_ptr<MontajeTmpfs> soloLectura;
    if (ajuste == QLatin1String("<ro>")) {
        soloLectura = std::make_unique<MontajeTmpfs>(1024 * 1024, MontajeTmpfs::SoloLectura);
        if (!soloLectura->montado())
            QSKIP(qPrintable(soloLectura->error()));
        ajuste = soloLectura->path();
    }
    ajuste.replace(QLatin1String("<tmp>"), m_base->tmp().path());
    // Written in every row so that "<tmp>archivo" names a regular file; it is in the before-list,
    // so it never counts as new.
    IntercambioPrueba::escribir(m_base->tmp().path() + "archivo", "no soy una carpeta");
    // A relative folder would land in the working folder: the test's own.
    const QString previa = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_base->tmp().path()));
    cargarVendedores12();
    if (ajuste == QLatin1String("@"))
        m_base->ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'QUVA_VDOR_2'"));
    else
        m_base->ajuste(QStringLiteral("QUVA_VDOR_2"), ajuste);
    const QStringList antes = archivos(m_base->tmp().path());
    m_prompts->answers({Vb::OK});
    IntercambioEscritor escritor;
    generar(escritor);
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // working folder changed.
    QDir::setCurrent(previa);

    // One message, naming the seller and what to do; the other seller is written.
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY2(m_prompts->lastText().startsWith(QStringLiteral("Vendedor 2: ")), qPrintable(m_prompts->lastText()));
    QVERIFY2(m_prompts->lastText().contains(dice), qPrintable(m_prompts->lastText()));
    // Besides the reason, the message must include the text "ruvanto carpeta 2" for the operator.
    QVERIFY2(m_prompts->lastText().contains(QStringLiteral("ruvanto carpeta 2")), qPrintable(m_prompts->lastText()));
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT").size(), 513);
    const auto resultados = escritor.resultados();
    QCOMPARE(resultados->size(), 2);
    QCOMPARE(resultados->at(0).estado, IntercambioEscritor::Estado::Escrito);
    QCOMPARE(resultados->at(1).estado, IntercambioEscritor::Estado::Omitido);
    // The skipped seller gets a result with no vouchers counted and the same reason as the
    // message.
    QCOMPARE(resultados->at(1).comprobantes, 0L);
    QVERIFY(resultados->at(1).motivo.contains(dice));
    // Nothing written anywhere else: the only new files are seller 1's pair.
    QStringList nuevos = archivos(m_base->tmp().path());
    for (const QString& f : antes)
        nuevos.removeOne(f);
    // Files ending in "-journal" are left out of the comparison; only the writer's output is
    // checked.
    nuevos.removeIf([](const QString& f) { return f.endsWith(QLatin1String("-journal")); });
    QCOMPARE(nuevos, QStringList({"vdor1/CLIENTES.TXT", "vdor1/DETALLE.TXT"}));
    // A folder that resolved to the root would leave CLIENTES.TXT there; it must be absent or
    // older than a minute.
    QVERIFY(!QFile::exists(QStringLiteral("/CLIENTES.TXT")) || QFileInfo(QStringLiteral("/CLIENTES.TXT")).lastModified()
                                                                  < QDateTime::currentDateTime().addSecs(-60));
}

void TstIntercambio::desbordeDeCampo_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("dice");
    // 1000000 needs 7 characters and the packages field holds 6; the next row puts 14 characters
    // in the 13-character number field.
    QTest::newRow("1,000,000 packages in 6 characters")
        << QStringLiteral("0001-00000001") << 1000000.0 << QStringLiteral("la cantidad de bultos \"1000000\"");
    QTest::newRow("a voucher number of 14 characters")
        << QStringLiteral("0001-000000001") << 1.0 << QStringLiteral("el número \"0001-000000001\"");
}

void TstIntercambio::desbordeDeCampo()
{
    QFETCH(QString, numero);
    QFETCH(double, cantidad);
    QFETCH(QString, dice);
    m_base->vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta(QStringLiteral("vdor1")));
    // A valid voucher comes first, so the folder has already been started when the refused one
    // arrives.
    m_base->comprobante({1, "FA", "0001-00000009", "2004-03-01", "C1", "Uno", "d", "l", "   1"});
    m_base->comprobante({2, "FA", numero, "2004-03-01", "C1", "Uno", "d", "l", "   1"});
    m_base->linea("FA", "0001-00000009", "A", "a", 1);
    m_base->linea("FA", numero, "A", "a", cantidad);
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", "viejo");
    // The voucher is refused, not cut; Ignore goes on, and the folder, short of it, keeps its old pair.
    m_prompts->answers({Vb::Ignore});
    IntercambioEscritor escritor;
    correr(escritor);
    QCOMPARE(m_prompts->count(), 1);
    // The message carries the error number and names the field with the value that did not fit.
    QVERIFY2(m_prompts->lastText().contains(QStringLiteral("Error N° 6\n")), qPrintable(m_prompts->lastText()));
    QVERIFY2(m_prompts->lastText().contains(dice), qPrintable(m_prompts->lastText()));
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT"), QByteArray("viejo"));
    QVERIFY(!QFile::exists(carpeta("vdor1") + "DETALLE.TXT"));
    // No aside files remain: the folder holds only the old CLIENTES.TXT.
    QCOMPARE(archivos(carpeta("vdor1")), QStringList({"CLIENTES.TXT"}));
    QCOMPARE(escritor.resultados()->size(), 1);
    QCOMPARE(escritor.resultados()->at(0).estado, IntercambioEscritor::Estado::NoColocado);
}

void TstIntercambio::cantidadEnSuCampo_data()
{
    QTest::addColumn<double>("cantidad");
    // campo is written with a comma and converted to the system separator before comparing.
    QTest::addColumn<QString>("campo");  // "" when the voucher is refused
    QTest::newRow("fits") << 1234.5 << QStringLiteral("1234,5");
    QTest::newRow("only the whole part fits") << 12345.5 << QStringLiteral("12346");
    QTest::newRow("decimals rounded to what fits") << 1.0 / 3 << QStringLiteral("0,3333");
    // 99.999999 does not fit in the field's width; rounding to what fits gives 100.
    QTest::newRow("rounding up still fits") << 99.999999 << QStringLiteral("100");
    QTest::newRow("1,000,000 does not fit") << 1000000.0 << QString();
    // 999999.7 rounds to 1000000, seven digits, so it is refused like 1000000.
    QTest::newRow("999999.7 rounds to 7 digits") << 999999.7 << QString();
}

void TstIntercambio::cantidadEnSuCampo()
{
    QFETCH(double, cantidad);
    QFETCH(QString, campo);
    // 'g' with 15 digits gives, for 1/3, "0.333333333333333", and the dot is swapped for the
    // system separator, the form numeroEnCampo receives.
    const QString texto = QString::number(cantidad, 'g', 15).replace(QLatin1Char('.'), VbText::decimalSeparator());
    QCOMPARE(Comprobante::numeroEnCampo(texto, DetallePalm::Cantidad.ancho),
             QString(campo).replace(QLatin1Char(','), VbText::decimalSeparator()));
}

void TstIntercambio::abortoDejaElParViejo_data()
{
    QTest::addColumn<int>("respuesta");
    QTest::newRow("Abort") << int(Vb::Abort);
    QTest::newRow("Ignore") << int(Vb::Ignore);
}

void TstIntercambio::abortoDejaElParViejo()
{
    QFETCH(int, respuesta);
    cargarVendedores12();
    // The second voucher of seller 1 cannot be written; seller 2's vouchers can.
    m_base->linea("RE", "0001-00000002", "ART4", "Mucho", 2000000);
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", QByteArray(171, 'v'));
    IntercambioPrueba::escribir(carpeta("vdor1") + "DETALLE.TXT", QByteArray(60, 'd'));
    // A single answer for the single error: Abort ends the run before seller 2, Ignore goes on.
    m_prompts->answers({respuesta});
    IntercambioEscritor escritor;
    correr(escritor);

    // No short pair: the old one stays, nothing is left aside.
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT"), QByteArray(171, 'v'));
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT"), QByteArray(60, 'd'));
    QCOMPARE(archivos(carpeta("vdor1")), QStringList({"CLIENTES.TXT", "DETALLE.TXT"}));
    const auto resultados = escritor.resultados();
    QVERIFY(!resultados->isEmpty());
    QCOMPARE(resultados->at(0).estado, IntercambioEscritor::Estado::NoColocado);
    // The reason must end by saying the previous files remain.
    QVERIFY2(resultados->at(0).motivo.endsWith(QStringLiteral("quedan los archivos anteriores")),
             qPrintable(resultados->at(0).motivo));
    // Only after Ignore does seller 2 get both records (342 bytes) and its own result.
    if (respuesta == Vb::Ignore) {
        // The run went on: seller 2's folder is complete and in place.
        QCOMPARE(resultados->size(), 2);
        QCOMPARE(resultados->at(1).estado, IntercambioEscritor::Estado::Escrito);
        QCOMPARE(IntercambioPrueba::leer(carpeta("vdor2") + "CLIENTES.TXT").size(), 342);
    } else {
        QCOMPARE(resultados->size(), 1);
        QVERIFY(!QFile::exists(carpeta("vdor2") + "CLIENTES.TXT"));
    }
}

void TstIntercambio::parPuente()
{
    cargarVendedores12();
    // The old pair names voucher 9, delivered since, and voucher 1, still pending; and a
    // run killed while putting the folder in place left its aside files.
    Def_ClientePalm viejo;
    // The old pair lists voucher 9, now delivered, before kRegistro1, voucher 1, still pending;
    // its other fields are left at their defaults.
    viejo.Tc = QStringLiteral("FA");
    viejo.IdComprobante = QStringLiteral("0001-00000009");
    Def_DetallePalm linea9;
    linea9.Tc = QStringLiteral("FA");
    linea9.IdComprobante = QStringLiteral("0001-00000009");
    linea9.IdArticulo = QStringLiteral("ART9");
    IntercambioPrueba::escribir(carpeta("vdor1") + "CLIENTES.TXT", viejo.bytes() + kRegistro1);
    IntercambioPrueba::escribir(carpeta("vdor1") + "DETALLE.TXT", linea9.bytes() + kLinea1);
    // Leftovers of an interrupted run, including the bridge's own aside file; after the run none
    // of them may remain.
    for (const char* resto : {".CLIENTES.TXT.nuevo", ".DETALLE.TXT.nuevo", ".DETALLE.TXT.puente.nuevo"})
        IntercambioPrueba::escribir(carpeta("vdor1") + resto, "resto");
    IntercambioEscritor escritor;
    generar(escritor);
    // Only the new pair is left, with no trace of the bridge.
    QCOMPARE(archivos(carpeta("vdor1")), QStringList({"CLIENTES.TXT", "DETALLE.TXT"}));
    QCOMPARE(IntercambioPrueba::leer(carpeta("vdor1") + "CLIENTES.TXT").size(), 513);
    // The new detail has no line of delivered voucher 9, and the old pair was copied aside as two
    // files.
    QVERIFY(!IntercambioPrueba::leer(carpeta("vdor1") + "DETALLE.TXT").contains("0001-00000009"));
    QCOMPARE(escritor.resultados()->size(), 2);
    QCOMPARE(escritor.resultados()->at(0).testigo.size(), 2);
}

void TstIntercambio::destinoQueNoEsArchivo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("carpeta");
}

void TstIntercambio::destinoQueNoEsArchivo()
{
    QFETCH(QString, tipo);
    cargarVendedores12();
    // DETALLE.TXT is made a FIFO or a folder; the writer must refuse to replace it, and Abort ends
    // the run.
    const QString detalle = carpeta("vdor1") + "DETALLE.TXT";
    if (tipo == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(detalle).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(detalle));
    m_prompts->answers({Vb::Abort});
    IntercambioEscritor escritor;
    correr(escritor);
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY2(m_prompts->lastText().contains(QStringLiteral("no se reemplaza")), qPrintable(m_prompts->lastText()));
    // It is still what it was, and nothing was put beside it.
    struct stat st {};
    // lstat does not follow links, so it checks the name itself is still the FIFO or folder.
    QCOMPARE(::lstat(QFile::encodeName(detalle).constData(), &st), 0);
    QVERIFY(tipo == QLatin1String("fifo") ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    QVERIFY(archivos(carpeta("vdor1")).filter(QStringLiteral("nuevo")).isEmpty());
    // CLIENTES.TXT is not written either: no pair is started when one of its names cannot be used.
    QVERIFY(!QFile::exists(carpeta("vdor1") + "CLIENTES.TXT"));
}

void TstIntercambio::enlaceSeEscribeAtravesDe()
{
    cargarVendedores12();
    // The seller's CLIENTES.TXT is a link to a file kept elsewhere: the link stays and its
    // target receives the new records.
    const QString destino = m_base->tmp().makeFolder(QStringLiteral("otra")) + QStringLiteral("clientes-real.txt");
    IntercambioPrueba::escribir(destino, "viejo");
    QVERIFY(QFile::link(destino, carpeta("vdor1") + "CLIENTES.TXT"));
    IntercambioEscritor escritor;
    generar(escritor);
    QVERIFY(QFileInfo(carpeta("vdor1") + "CLIENTES.TXT").isSymLink());
    QCOMPARE(IntercambioPrueba::leer(destino).size(), 513);
    QCOMPARE(IntercambioPrueba::leer(destino).left(171), kRegistro1);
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
    // NombreArchivoDet is given the trimmed seller code, as generar does.
    const QString detalle = IntercambioArchivos::NombreArchivoDet(QStringLiteral("1"));
    // 7 is voucher 1's package total (5 + 2), the same value generar would pass.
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
