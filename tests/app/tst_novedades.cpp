// The results import: which records date a voucher and store a key, the delivery moment
// read day first or taken from the clock, what is left untouched, and when a results
// file is copied to "TESTIGO" and deleted or kept for the next import.
#include "DefClientePalm.h"
#include "IntercambioPrueba.h"
#include "Novedades.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "Utiles.h"
#include <QtTest>
#include <memory>

namespace {
// The fixed clock for the whole file. kAhoraGuardado is the same moment as the database stores it,
// so rows whose delivery moment falls back to "now" can be compared exactly.
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30));
// Installed as ModGlobal::ahora in init. This makes the fallback moment and the TESTIGO folder
// names (20240315/1030-…) predictable.
QDateTime ahoraFijo()
{
    return kAhora;
}
const QString kAhoraGuardado = QStringLiteral("2024-03-15 10:30:00");

// Every entry of a folder, hidden ones too: a taken file left behind shows here.
QStringList nombresEn(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Builds one results record as bytes. By default it is a delivery on 16/03/2024 at 09:15 for
// account C001 with no captured key. Records concatenate into a file with +, one after the other.
QByteArray registro(const QString& tc, const QString& numero, const QString& estado,
                    const QString& fecha = QStringLiteral("16/03/2024"), const QString& hora = QStringLiteral("09:15"),
                    const QString& cuenta = QStringLiteral("C001"), const QString& clave = QString())
{
    Def_ClientePalm r;
    r.Cuenta = cuenta;
    r.Nombre = QStringLiteral("Cliente");
    r.Fecha = QStringLiteral("01/03/2004");
    r.Tc = tc;
    r.IdComprobante = numero;
    r.Bultos = QStringLiteral("1");
    r.Estado = estado;
    r.Clave = clave;
    r.FechaEntrega = fecha;
    r.HoraEntrega = hora;
    return r.bytes();
}
}  // namespace

// Tests of Novedades::CargarNovedades run directly, without a window. The view callbacks are
// recorded into m_vista, and prompts are answered by the ScriptedPrompts script.
class TstNovedades : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void estados_data();
    void estados();
    void momentoDeEntrega_data();
    void momentoDeEntrega();
    void desconocidosNoCambianNada();
    void claveSoloParaQuienNoTiene_data();
    void claveSoloParaQuienNoTiene();
    void apostrofeEnElNumero();
    void archivoVacio();
    void errorIgnoradoConservaElArchivo();
    void abortarTerminaLaLectura();
    void copiaFallidaConservaElArchivo();
    void carpetaCompartida();
    void archivoReescritoDuranteLaLectura_data();
    void archivoReescritoDuranteLaLectura();
    void ultimoRegistroIncompleto_data();
    void ultimoRegistroIncompleto();
    void archivoTomadoPorUnaLecturaMuerta();
    void fechaImposibleSeAdvierte_data();
    void fechaImposibleSeAdvierte();
    void nombreEnOtrasMayusculas();

private:
    // Reads both sellers unless a test names others.
    Novedades::Resumen importar(QStringList vendedores = {QStringLiteral("   1"), QStringLiteral("   2")});
    QString carpeta(const QString& nombre) const { return m_base->tmp().path() + nombre + QLatin1Char('/'); }
    QString resultados1() const { return carpeta(QStringLiteral("vdor1")) + QStringLiteral("ClientesHH.txt"); }
    // Returns the stored delivery moment as text. The tests expect "<null>" for a voucher that was
    // never dated.
    QString fechaEntrega(int id) const
    {
        return m_base->valor(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Id = %1").arg(id));
    }
    // Returns the stored key of an account. The keys seeded in init are C001 encoded, C002 NULL
    // and C003 empty.
    QString clave(const QString& cuenta) const
    {
        return m_base->valor(QStringLiteral("SELECT Clave FROM MA_CUENTASADIC WHERE Codigo = '%1'").arg(cuenta));
    }

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The clock function in place before init, put back by cleanup.
    QDateTime (*m_ahoraPrevio)() = nullptr;
    QStringList m_vista;  // what the import asked of the window, in order
};

void TstNovedades::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_base->conectar();
    // The previous clock is saved before the fixed one is installed, so cleanup can restore it.
    m_ahoraPrevio = ModGlobal::ahora;
    ModGlobal::ahora = &ahoraFijo;
    m_vista.clear();
    IntercambioPrueba& b = *m_base;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), b.tmp().makeFolder(QStringLiteral("vdor1")));
    b.vendedor(QStringLiteral("   2"), QStringLiteral("Beto"), b.tmp().makeFolder(QStringLiteral("vdor2")));
    // Three customers cover the key cases: C001 already has an encoded key "1234", C002 has a NULL
    // key and C003 has an empty one.
    b.cliente(QStringLiteral("C001"), Utiles::CodificarClave(QStringLiteral("1234")));
    b.cliente(QStringLiteral("C002"), QVariant());
    b.cliente(QStringLiteral("C003"), QStringLiteral(""));
    b.comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Uno", "d", "l", "   1"});
    b.comprobante({2, "RE", "0001-00000002", "2004-03-02", "C002", "Dos", "d", "l", "   1"});
    b.comprobante({3, "FA", "0002-00000001", "2004-03-03", "C003", "Tres", "d", "l", "   2"});
    // Voucher 4's number holds an apostrophe, for apostrofeEnElNumero.
    b.comprobante({4, "FA", "0001'5", "2004-03-04", "C001", "Cuatro", "d", "l", "   1"});
}

void TstNovedades::cleanup()
{
    // The clock is restored first, then the prompts and the database helper are released.
    ModGlobal::ahora = m_ahoraPrevio;
    m_prompts.reset();
    m_base.reset();
}

// Runs a fresh Novedades. Its three callbacks append to m_vista in call order instead of touching
// a window: "encolumnar" at the start, "lista <number>" for each delivered voucher the list
// receives, and "entregados" at the end.
Novedades::Resumen TstNovedades::importar(QStringList vendedores)
{
    Novedades novedades;
    novedades.encolumnar = [this] { m_vista << QStringLiteral("encolumnar"); };
    novedades.cargarList2 = [this](Recordset& rs) {
        m_vista << QStringLiteral("lista ") + Utiles::SinNuloTexto(rs.value(QStringLiteral("IdComprobante")));
    };
    novedades.mostrarEntregados = [this] { m_vista << QStringLiteral("entregados"); };
    return novedades.CargarNovedades(vendedores);
}

// Rows for the record state. Upper and lower case "e" count as delivered. "P" and a blank are read
// but neither date the voucher nor store the captured key.
void TstNovedades::estados_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("entregado");
    QTest::newRow("E") << QStringLiteral("E") << true;
    QTest::newRow("e in lower case") << QStringLiteral("e") << true;
    QTest::newRow("P: skipped with its key") << QStringLiteral("P") << false;
    QTest::newRow("blank: skipped with its key") << QStringLiteral(" ") << false;
}

void TstNovedades::estados()
{
    QFETCH(QString, estado);
    QFETCH(bool, entregado);
    // The record is for voucher 2 of customer C002, whose key is NULL, so a captured key "K77" can
    // only land when the record is a delivery.
    IntercambioPrueba::escribir(resultados1(),
                                registro("RE", "0001-00000002", estado, "16/03/2024", "09:15", "C002", "K77"));
    const Novedades::Resumen r = importar();
    // The delivery date and the key change only for a delivered record. Otherwise both stay NULL.
    QCOMPARE(fechaEntrega(2), entregado ? QStringLiteral("2024-03-16 09:15:00") : QStringLiteral("<null>"));
    QCOMPARE(clave("C002"), entregado ? Utiles::CodificarClave(QStringLiteral("K77")) : QStringLiteral("<null>"));
    QCOMPARE(r.registros, 1L);
    QCOMPARE(r.fechados, entregado ? 1L : 0L);
    QCOMPARE(r.claves, entregado ? 1L : 0L);
    // In every row the file is put away (guardados 1) and deleted, even when nothing in it was
    // delivered.
    QCOMPARE(r.guardados, 1L);
    QStringList vista = {QStringLiteral("encolumnar")};
    if (entregado)
        vista << QStringLiteral("lista 0001-00000002");
    // For "E" the expected sequence is encolumnar, lista 0001-00000002, entregados. For "P" it is
    // encolumnar, entregados: the end callback runs either way.
    QCOMPARE(m_vista, vista << QStringLiteral("entregados"));
    QVERIFY(!QFile::exists(resultados1()));
    QCOMPARE(m_prompts->count(), 0);
}

void TstNovedades::momentoDeEntrega_data()
{
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("guardado");
    // Rows for the delivery moment. Only a real day-first date with a real time is stored as read.
    // Placeholders, blanks, a day that does not exist and a time that does not exist all fall back
    // to the fixed clock.
    QTest::newRow("day first, with the time")
        << QStringLiteral("05/04/2024") << QStringLiteral("14:30") << QStringLiteral("2024-04-05 14:30:00");
    QTest::newRow("placeholders: now") << QStringLiteral("00/00/0000") << QStringLiteral("00:00") << kAhoraGuardado;
    QTest::newRow("blank: now") << QStringLiteral("") << QStringLiteral("") << kAhoraGuardado;
    QTest::newRow("no such day: now") << QStringLiteral("31/02/2024") << QStringLiteral("10:00") << kAhoraGuardado;
    // Here the date is valid, but the impossible time alone is enough to fall back to "now".
    QTest::newRow("no such time: now") << QStringLiteral("05/04/2024") << QStringLiteral("25:70") << kAhoraGuardado;
}

void TstNovedades::momentoDeEntrega()
{
    QFETCH(QString, fecha);
    QFETCH(QString, hora);
    QFETCH(QString, guardado);
    IntercambioPrueba::escribir(resultados1(), registro("FA", "0001-00000001", "E", fecha, hora));
    importar();
    QCOMPARE(fechaEntrega(1), guardado);
}

void TstNovedades::desconocidosNoCambianNada()
{
    // Full snapshots of both tables taken before the import, so any change at all to a voucher or
    // a customer shows up in the comparison.
    const QString todo = QStringLiteral("SELECT * FROM V_MV_CPTE ORDER BY Id");
    const QString clientes = QStringLiteral("SELECT * FROM MA_CUENTASADIC ORDER BY Codigo");
    const QStringList antes = m_base->filas(todo) + m_base->filas(clientes);
    // One record has an unknown voucher number for unknown account C009 with a key. The other has
    // an unknown type "XX" with a known number. Neither may date anything or store a key.
    IntercambioPrueba::escribir(resultados1(),
                                registro("FA", "9999-99999999", "E", "16/03/2024", "09:15", "C009", "K1")
                                    + registro("XX", "0001-00000001", "E"));
    const Novedades::Resumen r = importar();
    QCOMPARE(m_base->filas(todo) + m_base->filas(clientes), antes);
    // Both unmatched records still count as read, no prompt is raised, and the file is still put
    // away.
    QCOMPARE(r.registros, 2L);
    QCOMPARE(r.fechados, 0L);
    QCOMPARE(m_prompts->count(), 0);
    QCOMPARE(r.guardados, 1L);
}

// Rows for the captured key. It is stored encoded only for a customer whose key is NULL or empty,
// it is trimmed first, and a blank captured key stores nothing.
void TstNovedades::claveSoloParaQuienNoTiene_data()
{
    QTest::addColumn<QString>("cuenta");
    QTest::addColumn<QString>("capturada");
    QTest::addColumn<QString>("guardada");
    QTest::newRow("customer with a key keeps it")
        << QStringLiteral("C001") << QStringLiteral("K1") << Utiles::CodificarClave(QStringLiteral("1234"));
    QTest::newRow("Null key: stored encoded")
        << QStringLiteral("C002") << QStringLiteral("K2") << Utiles::CodificarClave(QStringLiteral("K2"));
    QTest::newRow("empty key: stored encoded")
        << QStringLiteral("C003") << QStringLiteral("K3") << Utiles::CodificarClave(QStringLiteral("K3"));
    QTest::newRow("blank captured key: nothing") << QStringLiteral("C003") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("captured key is trimmed")
        << QStringLiteral("C002") << QStringLiteral("  K2") << Utiles::CodificarClave(QStringLiteral("K2"));
}

void TstNovedades::claveSoloParaQuienNoTiene()
{
    QFETCH(QString, cuenta);
    QFETCH(QString, capturada);
    QFETCH(QString, guardada);
    IntercambioPrueba::escribir(resultados1(),
                                registro("FA", "0001-00000001", "E", "16/03/2024", "09:15", cuenta, capturada));
    const Novedades::Resumen r = importar();
    QCOMPARE(clave(cuenta), guardada);
    // The expected count is 0 when the stored key is C001's existing one or the captured key is
    // blank, and 1 otherwise. For example, the "Null key" row stores encoded K2, which differs
    // from C001's encoded 1234, so it counts 1. The "blank captured key" row leaves C003 at "" and
    // counts 0.
    QCOMPARE(r.claves, guardada == clave(QStringLiteral("C001")) || capturada.isEmpty() ? 0L : 1L);
}

void TstNovedades::apostrofeEnElNumero()
{
    // Three numbers with quotes. "0001'5" matches voucher 4, "0001'X" matches nothing, and "1' OR
    // '1'='1" must also match nothing. The quote is taken as part of the number, so the third
    // record dates no row.
    IntercambioPrueba::escribir(
        resultados1(),
        registro("FA", "0001'5", "E") + registro("FA", "0001'X", "E") + registro("FA", "1' OR '1'='1", "E"));
    const Novedades::Resumen r = importar();
    QCOMPARE(fechaEntrega(4), QStringLiteral("2024-03-16 09:15:00"));
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Id FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL")),
             QStringList{QStringLiteral("4")});
    QCOMPARE(r.fechados, 1L);
    QCOMPARE(m_prompts->count(), 0);
}

// An empty file reads zero records but is still copied to TESTIGO and deleted.
void TstNovedades::archivoVacio()
{
    IntercambioPrueba::escribir(resultados1(), QByteArray());
    const Novedades::Resumen r = importar();
    QCOMPARE(r.registros, 0L);
    QCOMPARE(r.guardados, 1L);
    QVERIFY(!QFile::exists(resultados1()));
    // The copy is named by the day, the time and the seller code as the grid holds it.
    QCOMPARE(m_base->testigos(), QStringList{QStringLiteral("20240315/1030-   1/ClientesHH.txt")});
    // The TESTIGO copy of the empty file is itself empty.
    QCOMPARE(QFileInfo(m_base->tmp().file(QStringLiteral("TESTIGO/20240315/1030-   1/ClientesHH.txt"))).size(), 0);
}

void TstNovedades::errorIgnoradoConservaElArchivo()
{
    // The trigger blocks only voucher 1, so the first record fails and the second can still
    // succeed.
    m_base->ejecutar(
        QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON V_MV_CPTE WHEN NEW.Id = 1 "
                       "BEGIN SELECT RAISE(ABORT, 'comprobante bloqueado'); END"));
    const QByteArray contenido = registro("FA", "0001-00000001", "E") + registro("RE", "0001-00000002", "E");
    IntercambioPrueba::escribir(resultados1(), contenido);
    // Ignore answers the error prompt and lets the import continue with the next record.
    m_prompts->answers({Vb::Ignore});
    Novedades::Resumen r = importar();
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY(m_prompts->lastText().contains(QLatin1String("comprobante bloqueado")));
    // The import went on with the next record, and kept the file.
    QCOMPARE(fechaEntrega(1), QStringLiteral("<null>"));
    QCOMPARE(fechaEntrega(2), QStringLiteral("2024-03-16 09:15:00"));
    QCOMPARE(IntercambioPrueba::leer(resultados1()), contenido);
    // One failed record is enough to keep the whole file (conservados 1) and skip its TESTIGO
    // copy. The end callback still runs.
    QCOMPARE(r.conservados, 1L);
    QVERIFY(m_base->testigos().isEmpty());
    QVERIFY(m_vista.endsWith(QStringLiteral("entregados")));

    // Once the cause is gone the next import reads the whole file again.
    m_base->ejecutar(QStringLiteral("DROP TRIGGER bloqueo"));
    r = importar();
    // The second import rereads both records. Voucher 2 is dated again and counts too, giving 2.
    QCOMPARE(r.fechados, 2L);
    QCOMPARE(fechaEntrega(1), QStringLiteral("2024-03-16 09:15:00"));
    QVERIFY(!QFile::exists(resultados1()));
}

void TstNovedades::abortarTerminaLaLectura()
{
    // The same blocking trigger. Seller 2 gets a file of its own so the test can see that the
    // import stops before it reaches the next seller.
    m_base->ejecutar(
        QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON V_MV_CPTE WHEN NEW.Id = 1 "
                       "BEGIN SELECT RAISE(ABORT, 'comprobante bloqueado'); END"));
    IntercambioPrueba::escribir(resultados1(),
                                registro("FA", "0001-00000001", "E") + registro("RE", "0001-00000002", "E"));
    const QString resultados2 = carpeta(QStringLiteral("vdor2")) + QStringLiteral("ClientesHH.txt");
    IntercambioPrueba::escribir(resultados2, registro("FA", "0002-00000001", "E"));
    // Only the error prompt is scripted: after Abort no closing message is expected.
    m_prompts->answers({Vb::Abort});
    const Novedades::Resumen r = importar();
    QVERIFY(r.abandonado);
    // Nothing after the failure: not the rest of the file, not the next seller, not the tab.
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Id FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL")), QStringList());
    QVERIFY(QFile::exists(resultados1()));
    QVERIFY(QFile::exists(resultados2));
    QCOMPARE(m_vista, QStringList{QStringLiteral("encolumnar")});
}

void TstNovedades::copiaFallidaConservaElArchivo()
{
    // A file where the TESTIGO folder should be: no copy can be made.
    IntercambioPrueba::escribir(m_base->tmp().file(QStringLiteral("TESTIGO")), "no es una carpeta");
    IntercambioPrueba::escribir(resultados1(), registro("FA", "0001-00000001", "E"));
    // OK answers the single message that reports the kept file.
    m_prompts->answers({Vb::OK});
    const Novedades::Resumen r = importar();
    // The voucher is dated even though the copy failed: the database work comes before putting the
    // file away, and it stands even if that step fails.
    QCOMPARE(fechaEntrega(1), QStringLiteral("2024-03-16 09:15:00"));
    QVERIFY(QFile::exists(resultados1()));
    QCOMPARE(r.guardados, 0L);
    QCOMPARE(r.conservados, 1L);
    // The file that stays is said: the user must know the results were not put away.
    QCOMPARE(m_prompts->count(), 1);
    QVERIFY2(m_prompts->lastText().contains(QStringLiteral("queda en su carpeta")), qPrintable(m_prompts->lastText()));
}

void TstNovedades::carpetaCompartida()
{
    // QUVA_VDOR_2 points seller 2 at seller 1's folder, so both sellers share one exchange folder.
    m_base->ajuste(QStringLiteral("QUVA_VDOR_2"), carpeta(QStringLiteral("vdor1")));
    // The shared file also holds voucher 0002-00000001, which belongs to seller 2. It is dated all
    // the same, which shows records are matched by type and number, not by the seller whose folder
    // holds them.
    IntercambioPrueba::escribir(resultados1(),
                                registro("FA", "0001-00000001", "E") + registro("FA", "0002-00000001", "E"));
    const Novedades::Resumen r = importar();
    // The first seller reads, copies and deletes the file; the second finds none.
    QCOMPARE(r.registros, 2L);
    QCOMPARE(r.fechados, 2L);
    QCOMPARE(r.guardados, 1L);
    // The single TESTIGO copy is filed under seller 1's code, because seller 1 read the file
    // first.
    QCOMPARE(m_base->testigos(), QStringList{QStringLiteral("20240315/1030-   1/ClientesHH.txt")});
    QVERIFY(!QFile::exists(resultados1()));
}

// A handheld that writes its results again while the import runs. By name (a new file):
// what was read is recorded and put away, the new file stays for the next import. Into the
// file it had open (the same file, now read under its taken name): it changed after it was
// read, so it is not deleted and the next import reads it whole.
void TstNovedades::archivoReescritoDuranteLaLectura_data()
{
    QTest::addColumn<bool>("mismoArchivo");
    QTest::newRow("new file by name") << false;
    QTest::newRow("into the file it had open") << true;
}

void TstNovedades::archivoReescritoDuranteLaLectura()
{
    QFETCH(bool, mismoArchivo);
    const QByteArray primero = registro("FA", "0001-00000001", "E");
    const QByteArray nuevo = registro("RE", "0001-00000002", "E", "17/03/2024", "08:00");
    IntercambioPrueba::escribir(resultados1(), primero);
    // Opened for append before the import. In the "same file" row, writes through this handle
    // reach the file under whatever name it has while being read.
    QFile abierto(resultados1());
    QVERIFY(abierto.open(QIODevice::Append));
    m_prompts->answers({Vb::OK});
    Novedades novedades;
    // Only cargarList2 is set. It fires when voucher 1 is listed, which is after the file was
    // read, so the rewrite happens mid-import.
    novedades.cargarList2 = [&](Recordset&) {
        if (mismoArchivo) {
            abierto.write(nuevo);
            abierto.flush();
        } else {
            IntercambioPrueba::escribir(resultados1(), nuevo);
        }
    };
    const Novedades::Resumen r = novedades.CargarNovedades({QStringLiteral("   1")});
    abierto.close();
    QCOMPARE(r.fechados, 1L);
    QCOMPARE(fechaEntrega(1), QStringLiteral("2024-03-16 09:15:00"));
    // Voucher 2's record arrives after the read in both rows, so the first import does not date
    // it.
    QCOMPARE(fechaEntrega(2), QStringLiteral("<null>"));
    if (mismoArchivo) {
        QCOMPARE(r.guardados, 0L);
        QCOMPARE(r.conservados, 1L);
        QVERIFY(m_prompts->lastText().contains(QStringLiteral("cambió después de leerse")));
        // The file was changed after it was read, so it stays under its original name holding both
        // records.
        QCOMPARE(IntercambioPrueba::leer(resultados1()), primero + nuevo);
    } else {
        QCOMPARE(r.guardados, 1L);
        QCOMPARE(r.conservados, 0L);
        QCOMPARE(m_prompts->count(), 0);
        // The new file stands alone under the name. The read contents went to TESTIGO.
        QCOMPARE(IntercambioPrueba::leer(resultados1()), nuevo);
        QCOMPARE(m_base->testigos(), QStringList{QStringLiteral("20240315/1030-   1/ClientesHH.txt")});
    }

    // In either row, the next import reads whatever stayed behind, dates voucher 2 at 17/03/2024
    // 08:00 and leaves the folder empty, including any taken file.
    const Novedades::Resumen otra = importar({QStringLiteral("   1")});
    QCOMPARE(otra.guardados, 1L);
    QCOMPARE(otra.conservados, 0L);
    QCOMPARE(fechaEntrega(2), QStringLiteral("2024-03-17 08:00:00"));
    QVERIFY(!QFile::exists(resultados1()));
    QCOMPARE(nombresEn(carpeta(QStringLiteral("vdor1"))), QStringList());
}

// A length that is no whole number of records: the handheld is still writing. Nothing is
// read, the file stays where it is and it is said; once whole, it is read.
void TstNovedades::ultimoRegistroIncompleto_data()
{
    // Fragments of the second 171-byte record. The last row keeps all of it except its final two
    // bytes.
    QTest::addColumn<int>("fragmento");
    QTest::newRow("150 of 171 bytes") << 150;
    QTest::newRow("80 of 171 bytes") << 80;
    QTest::newRow("without its line end") << ClientePalm::Largo - 2;
}

void TstNovedades::ultimoRegistroIncompleto()
{
    QFETCH(int, fragmento);
    const QByteArray segundo = registro("RE", "0001-00000002", "E", "16/03/2024", "09:15", "C002", "K2");
    const QByteArray parte = registro("FA", "0001-00000001", "E") + segundo.left(fragmento);
    IntercambioPrueba::escribir(resultados1(), parte);
    m_prompts->answers({Vb::OK});
    const Novedades::Resumen r = importar();
    // Not even the complete first record counts as read: a file whose length is not a whole number
    // of records is left for later as a whole.
    QCOMPARE(r.registros, 0L);
    QCOMPARE(r.enEscritura, 1L);
    QCOMPARE(r.conservados, 1L);
    QVERIFY2(m_prompts->lastText().contains(QStringLiteral("se está escribiendo todavía")), qPrintable(m_prompts->lastText()));
    QCOMPARE(IntercambioPrueba::leer(resultados1()), parte);
    QCOMPARE(fechaEntrega(1), QStringLiteral("<null>"));
    QCOMPARE(m_base->testigos(), QStringList());

    // Appending the rest of the record makes the file whole, and the next import reads both
    // records and stores C002's key K2.
    QFile resto(resultados1());
    QVERIFY(resto.open(QIODevice::Append));
    resto.write(segundo.mid(fragmento));
    resto.close();
    const Novedades::Resumen entero = importar();
    QCOMPARE(entero.registros, 2L);
    QCOMPARE(entero.guardados, 1L);
    QCOMPARE(fechaEntrega(2), QStringLiteral("2024-03-16 09:15:00"));
    QCOMPARE(clave(QStringLiteral("C002")), Utiles::CodificarClave(QStringLiteral("K2")));
}

// A file a killed import had taken aside is read first, and a new one beside it waits for
// the next import (it is said); nothing of either is lost.
void TstNovedades::archivoTomadoPorUnaLecturaMuerta()
{
    // The taken name is the file name with a leading dot and ".leyendo" appended. The leading dot
    // makes it hidden on POSIX systems, which is why nombresEn lists hidden entries.
    const QString tomado = carpeta(QStringLiteral("vdor1")) + QStringLiteral(".ClientesHH.txt.leyendo");
    IntercambioPrueba::escribir(tomado, registro("FA", "0001-00000001", "E"));
    IntercambioPrueba::escribir(resultados1(), registro("RE", "0001-00000002", "E", "17/03/2024", "08:00"));
    // OK answers the notice about the new file waiting beside the taken one.
    m_prompts->answers({Vb::OK});
    const Novedades::Resumen r = importar({QStringLiteral("   1")});
    QCOMPARE(r.guardados, 1L);
    QCOMPARE(r.conservados, 1L);
    // Only the taken file's record is dated. Voucher 2, in the waiting file, stays NULL until the
    // next import.
    QCOMPARE(fechaEntrega(1), QStringLiteral("2024-03-16 09:15:00"));
    QCOMPARE(fechaEntrega(2), QStringLiteral("<null>"));
    QVERIFY(!QFile::exists(tomado));
    // The TESTIGO copy carries the results file's own name, not the taken name.
    QCOMPARE(m_base->testigos(), QStringList{QStringLiteral("20240315/1030-   1/ClientesHH.txt")});
    const Novedades::Resumen otra = importar({QStringLiteral("   1")});
    QCOMPARE(otra.guardados, 1L);
    QCOMPARE(fechaEntrega(2), QStringLiteral("2024-03-17 08:00:00"));
    QCOMPARE(nombresEn(carpeta(QStringLiteral("vdor1"))), QStringList());
}

// A delivered record whose date or time is no real moment is dated with the moment of the
// import (as blank ones), and reported with its seller and record number, in the run's
// output and in BXERR.LOG; blanks and the handheld's placeholders are not reported.
void TstNovedades::fechaImposibleSeAdvierte_data()
{
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<bool>("advertida");
    // The first three rows are reported. Blanks and the 00/00/0000 00:00 placeholders fall back to
    // "now" silently.
    QTest::newRow("31/02/2026") << "31/02/2026" << "10:00" << true;
    QTest::newRow("24:60") << "16/03/2024" << "24:60" << true;
    QTest::newRow("letters") << "ab/cd/efgh" << "xx:yy" << true;
    QTest::newRow("blank") << "" << "" << false;
    QTest::newRow("placeholders") << "00/00/0000" << "00:00" << false;
}

void TstNovedades::fechaImposibleSeAdvierte()
{
    QFETCH(QString, fecha);
    QFETCH(QString, hora);
    QFETCH(bool, advertida);
    IntercambioPrueba::escribir(resultados1(), registro("FA", "0001-00000001", "E")
                                                   + registro("RE", "0001-00000002", "E", fecha, hora));
    QStringList advertencias;
    Novedades novedades;
    // Warnings are collected through advertir. The expected count is 1 or 0.
    novedades.advertir = [&](const QString& t) { advertencias << t; };
    const Novedades::Resumen r = novedades.CargarNovedades({QStringLiteral("   1")});
    // Both records are dated in every row: an impossible moment still dates the voucher, with the
    // import's moment.
    QCOMPARE(r.fechados, 2L);
    QCOMPARE(fechaEntrega(2), kAhoraGuardado);
    QCOMPARE(r.fechasInvalidas, advertida ? 1L : 0L);
    QCOMPARE(advertencias.size(), advertida ? 1 : 0);
    const QString log = QString::fromUtf8(IntercambioPrueba::leer(m_base->tmp().file(QStringLiteral("BXERR.LOG"))));
    if (advertida) {
        // The seller code appears trimmed, so "   1" is reported as "vendedor 1".
        QVERIFY2(advertencias.first().startsWith(QStringLiteral("vendedor 1, registro 2: ")), qPrintable(advertencias.first()));
        QVERIFY(advertencias.first().contains(fecha));
        QVERIFY2(log.contains(advertencias.first()), qPrintable(log));
    } else {
        // For the silent rows the log must not hold any "imposible" warning.
        QVERIFY(!log.contains(QStringLiteral("imposible")));
    }
    QCOMPARE(r.guardados, 1L);
}

void TstNovedades::nombreEnOtrasMayusculas()
{
    // An upper-case spelling of the results file name is still found, and its TESTIGO copy keeps
    // that spelling.
    const QString archivo = carpeta(QStringLiteral("vdor1")) + QStringLiteral("CLIENTESHH.TXT");
    IntercambioPrueba::escribir(archivo, registro("FA", "0001-00000001", "E"));
    const Novedades::Resumen r = importar();
    QCOMPARE(r.fechados, 1L);
    QVERIFY(!QFile::exists(archivo));
    QCOMPARE(m_base->testigos(), QStringList{QStringLiteral("20240315/1030-   1/CLIENTESHH.TXT")});
}

QTEST_MAIN(TstNovedades)
#include "tst_novedades.moc"
