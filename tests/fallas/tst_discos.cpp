// The program folder on a disk that takes no copy: a full tmpfs and a read-only one. The
// import keeps every results file in its folder and says so; the generation keeps the old
// exchange files untouched and says so; both end with status 1, and once the disk takes
// copies again the next run loses nothing.
#include "MontajeTmpfs.h"
#include "Programa.h"
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Passed to each "generar", in init and in both tests, so every generation uses the same start
// date.
const QStringList kDesde{QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
// Each seller has its own folder vdorN; the tests expect one kept file, and one message, per
// seller.
constexpr int kVendedores = 2;
}  // namespace

class TstDiscos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void importarConservaLosResultados_data();
    void importarConservaLosResultados();
    void generarConservaLosViejos_data();
    void generarConservaLosViejos();

private:
    void columnas();
    // Ends in a slash so a file name can be appended directly: seller 2 gives
    // <work>/palm/vdor2/ClientesHH.txt.
    QString carpeta(int vendedor) const { return m_trabajo->path() + QStringLiteral("/palm/vdor%1/").arg(vendedor); }
    // The program folder on the normal disk; the tests swap it for the tmpfs with setHome and then
    // restore it.
    QString home() const { return m_trabajo->path() + QLatin1Char('/'); }
    // Vouchers of these results files without a delivery date.
    QStringList sinFecha(const QList<QByteArray>& resultados) const;

    // Replaced in each init, so every row starts from a fresh demo; the previous QTemporaryDir
    // removes its folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_trabajo;
    // Keeps the work folder's database while setHome moves the program folder, so only the copies
    // to TESTIGO meet the bad disk.
    std::unique_ptr<Programa> m_programa;
};

void TstDiscos::initTestCase()
{
    QVERIFY2(QFile::exists(Programa::ejecutable()), qPrintable(Programa::ejecutable() + " is missing"));
}

// A demo whose exchange folders hold the handhelds' results of a first generation.
void TstDiscos::init()
{
    // init runs before each row, so both modes of both tests get their own demo, generation and
    // handheld results.
    m_trabajo = std::make_unique<QTemporaryDir>();
    QVERIFY(m_trabajo->isValid());
    const Corrida demo = Programa::demo(m_trabajo->path(), kVendedores, 400, 5);
    QVERIFY2(demo.estado == 0, qPrintable(demo.err));
    m_programa = std::make_unique<Programa>(home(), m_trabajo->filePath(QStringLiteral("ruvanto.db")));
    const Corrida generar = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QVERIFY2(generar.estado == 0, qPrintable(generar.err));
    for (int v = 1; v <= kVendedores; ++v) {
        // Each seller's handheld is simulated with its own seed, so the two results files differ;
        // "--entregados 50" gives deliveries for the import to record.
        const Corrida palm = m_programa->ejecutar({QStringLiteral("simular-palm"), carpeta(v), QStringLiteral("--entregados"),
                                                   QStringLiteral("50"), QStringLiteral("--semilla"), QString::number(v)});
        QVERIFY2(palm.estado == 0, qPrintable(palm.err));
    }
}

// Shared by both _data slots: each test runs once on a full disk and once on a read-only one.
void TstDiscos::columnas()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("full disk") << int(MontajeTmpfs::Escritura);
    QTest::newRow("read-only disk") << int(MontajeTmpfs::SoloLectura);
}

QStringList TstDiscos::sinFecha(const QList<QByteArray>& resultados) const
{
    QStringList faltan;
    for (const QByteArray& r : resultados) {
        // Each delivered voucher comes as "Tc|IdComprobante"; "FA|0001-0001" queries Tc 'FA' and
        // IdComprobante '0001-0001'.
        for (const QString& c : Fallas::entregados(r)) {
            const QStringList fecha = m_programa->consulta(
                QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Tc = '%1' AND IdComprobante = '%2'")
                    .arg(c.section(QLatin1Char('|'), 0, 0), c.section(QLatin1Char('|'), 1)));
            // Missing when no single row matches or its delivery date is null.
            if (fecha.size() != 1 || fecha.first() == QLatin1String("<null>"))
                faltan << c;
        }
    }
    return faltan;
}

void TstDiscos::importarConservaLosResultados_data()
{
    columnas();
}

void TstDiscos::importarConservaLosResultados()
{
    QFETCH(int, modo);
    QList<QByteArray> resultados;
    for (int v = 1; v <= kVendedores; ++v) {
        resultados << Fallas::leer(carpeta(v) + QStringLiteral("ClientesHH.txt"));
        QVERIFY(!Fallas::entregados(resultados.last()).isEmpty());
    }
    {
        // 256 KiB; the mount lives only inside this block, so the follow-up run below uses the
        // normal disk.
        MontajeTmpfs disco(256 * 1024, MontajeTmpfs::Modo(modo));
        if (!disco.montado())
            QSKIP(qPrintable(disco.error()));
        // Only the writable mount is filled; the read-only one already refuses every copy.
        if (modo == MontajeTmpfs::Escritura)
            QVERIFY(disco.llenar(QStringLiteral("relleno")));
        m_programa->setHome(disco.path());
        const Corrida c = m_programa->comando({QStringLiteral("importar")});

        QCOMPARE(c.estado, 1);
        // Counted exactly, so each seller's file is reported once.
        QVERIFY2(c.err.count(QStringLiteral("El archivo queda en su carpeta")) == kVendedores, qPrintable(c.err));
        QVERIFY2(c.out.contains(QStringLiteral("0 archivos guardados en TESTIGO, %1 archivos quedan en su carpeta")
                                    .arg(kVendedores)),
                 qPrintable(c.out));
        for (int v = 1; v <= kVendedores; ++v)
            QCOMPARE(Fallas::leer(carpeta(v) + QStringLiteral("ClientesHH.txt")), resultados[v - 1]);
        // What was read is recorded as well: the dates do not wait for the copy.
        QCOMPARE(sinFecha(resultados), QStringList());
        // A failed copy must leave nothing, not even a partial file, in the tmpfs's TESTIGO.
        QCOMPARE(Fallas::archivos(disco.path() + QStringLiteral("TESTIGO")), QStringList());
    }

    // A disk that takes the copies again: the files kept are read again and put away.
    m_programa->setHome(home());
    // The kept files are read a second time; the dates were already recorded, so this run must
    // still succeed and put each file away.
    const Corrida otra = m_programa->comando({QStringLiteral("importar")});
    QVERIFY2(otra.estado == 0, qPrintable(otra.err));
    for (int v = 1; v <= kVendedores; ++v) {
        QVERIFY(!QFile::exists(carpeta(v) + QStringLiteral("ClientesHH.txt")));
        // Exactly one byte-identical copy per seller under the real TESTIGO.
        QCOMPARE(Fallas::copiasIguales(home(), QStringLiteral("ClientesHH.txt"), resultados[v - 1]).size(), 1);
    }
    QCOMPARE(sinFecha(resultados), QStringList());
}

void TstDiscos::generarConservaLosViejos_data()
{
    columnas();
}

void TstDiscos::generarConservaLosViejos()
{
    QFETCH(int, modo);
    // The results imported first: the next generation writes fewer vouchers than the old files hold.
    const Corrida importar = m_programa->comando({QStringLiteral("importar")});
    // The import must succeed on the normal disk before the mount, so the old exchange files are
    // the reference.
    QVERIFY2(importar.estado == 0, qPrintable(importar.err));
    QList<QStringList> listados;
    QList<QByteArray> clientes, detalles;
    for (int v = 1; v <= kVendedores; ++v) {
        listados << Fallas::archivos(carpeta(v));
        clientes << Fallas::leer(carpeta(v) + QStringLiteral("CLIENTES.TXT"));
        detalles << Fallas::leer(carpeta(v) + QStringLiteral("DETALLE.TXT"));
        QVERIFY(!clientes.last().isEmpty() && !detalles.last().isEmpty());
    }
    {
        MontajeTmpfs disco(256 * 1024, MontajeTmpfs::Modo(modo));
        if (!disco.montado())
            QSKIP(qPrintable(disco.error()));
        if (modo == MontajeTmpfs::Escritura)
            QVERIFY(disco.llenar(QStringLiteral("relleno")));
        m_programa->setHome(disco.path());
        const Corrida c = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);

        QCOMPARE(c.estado, 1);
        QVERIFY2(c.err.contains(QStringLiteral("No se pudo guardar en TESTIGO la copia de")), qPrintable(c.err));
        for (int v = 1; v <= kVendedores; ++v) {
            // Same listing as before: the failed generation leaves no new, temporary or missing
            // entry.
            QCOMPARE(Fallas::archivos(carpeta(v)), listados[v - 1]);
            QCOMPARE(Fallas::leer(carpeta(v) + QStringLiteral("CLIENTES.TXT")), clientes[v - 1]);
            QCOMPARE(Fallas::leer(carpeta(v) + QStringLiteral("DETALLE.TXT")), detalles[v - 1]);
        }
        // A refused copy leaves no partial copy behind.
        QCOMPARE(Fallas::archivos(disco.path() + QStringLiteral("TESTIGO")), QStringList());
    }

    m_programa->setHome(home());
    // With the program folder back on the normal disk, the same generation succeeds, after first
    // saving the old pair.
    const Corrida otra = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QVERIFY2(otra.estado == 0, qPrintable(otra.err));
    for (int v = 1; v <= kVendedores; ++v) {
        QCOMPARE(Fallas::copiasIguales(home(), QStringLiteral("CLIENTES.TXT"), clientes[v - 1]).size(), 1);
        QCOMPARE(Fallas::copiasIguales(home(), QStringLiteral("DETALLE.TXT"), detalles[v - 1]).size(), 1);
        const QByteArray nuevos = Fallas::leer(carpeta(v) + QStringLiteral("CLIENTES.TXT"));
        // Delivered vouchers were imported, so the new client file is shorter yet still whole
        // records of ClientePalm::Largo bytes.
        QVERIFY(nuevos.size() < clientes[v - 1].size());
        QCOMPARE(nuevos.size() % ClientePalm::Largo, 0);
    }
}

QTEST_GUILESS_MAIN(TstDiscos)
#include "tst_discos.moc"
