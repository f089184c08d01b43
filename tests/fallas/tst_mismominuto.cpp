// Two imports, or two generations, within the same minute: the second copy in TESTIGO
// goes beside the first ("hhmm-seller-2") instead of over it, so both are kept whole.
#include "ConsultaComprobantes.h"
#include "DefClientePalm.h"
#include "IntercambioEscritor.h"
#include "IntercambioPrueba.h"
#include "Novedades.h"
#include "ScriptedPrompts.h"
#include <QtTest>
#include <memory>

namespace {
// Every call returns the same moment, 15 March 2024 at 10:30:59, so two runs in one test both fall
// in minute "1030" of day folder "20240315".
QDateTime ahoraFijo()
{
    return QDateTime(QDate(2024, 3, 15), QTime(10, 30, 59));
}

// Builds one customer record for voucher "FA" numero of customer C001, marked "E" with a delivery
// date and time, as a results file holds it.
QByteArray entregado(const QString& numero)
{
    Def_ClientePalm r;
    r.Cuenta = QStringLiteral("C001");
    r.Tc = QStringLiteral("FA");
    r.IdComprobante = numero;
    r.Estado = QStringLiteral("E");
    r.FechaEntrega = QStringLiteral("16/03/2024");
    r.HoraEntrega = QStringLiteral("09:15");
    return r.bytes();
}

// Discards every pending row, delivered row and total, so a generation only leaves the exchange
// files the writer puts in the seller's folder.
struct SinListas : DestinoConsulta {
    void pendiente(const FilaComprobante&) override {}
    void entregado(const FilaComprobante&) override {}
    void totales(const TotalesConsulta&) override {}
};
}  // namespace

class TstMismoMinuto : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dosImportaciones();
    void dosGeneraciones();

private:
    QString carpeta() const { return m_base->tmp().path() + QStringLiteral("vdor1/"); }
    QByteArray testigo(const QString& relativo) const
    {
        return IntercambioPrueba::leer(m_base->tmp().file(QStringLiteral("TESTIGO/20240315/") + relativo));
    }
    void generar();

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The clock hook as it was before init, put back by cleanup so later tests do not keep the
    // fixed time.
    QDateTime (*m_ahoraPrevio)() = nullptr;
};

void TstMismoMinuto::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    IntercambioPrueba& b = *m_base;
    // Seller code "   1" keeps its leading spaces, and the TESTIGO folder names of the imports
    // below show them.
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), b.tmp().makeFolder(QStringLiteral("vdor1")));
    b.cliente(QStringLiteral("C001"), QVariant());
    for (int i = 1; i <= 3; ++i) {
        const QString numero = QStringLiteral("0001-0000000%1").arg(i);
        // The ids 1 to 3 match the loop index, which dosGeneraciones relies on when it marks a
        // voucher delivered by its Id.
        b.comprobante({i, "FA", numero, "2004-03-01", "C001", "Uno", "d", "l", "   1"});
        b.linea(QStringLiteral("FA"), numero, QStringLiteral("ART%1").arg(i), QStringLiteral("Yerba"), i);
    }
    b.conectar();
    m_ahoraPrevio = ModGlobal::ahora;
    // Replaced only after the base is connected; cleanup restores it before the base is torn down.
    ModGlobal::ahora = &ahoraFijo;
}

void TstMismoMinuto::cleanup()
{
    ModGlobal::ahora = m_ahoraPrevio;
    m_prompts.reset();
    m_base.reset();
}

void TstMismoMinuto::dosImportaciones()
{
    const QString resultados = carpeta() + QStringLiteral("ClientesHH.txt");
    const QByteArray primero = entregado(QStringLiteral("0001-00000001"));
    const QByteArray segundo = entregado(QStringLiteral("0001-00000002")) + entregado(QStringLiteral("0001-00000003"));
    IntercambioPrueba::escribir(resultados, primero);
    QCOMPARE(Novedades().CargarNovedades({QStringLiteral("   1")}).guardados, 1);
    IntercambioPrueba::escribir(resultados, segundo);
    // Each import reports one saved, although the second file carries two delivered vouchers.
    QCOMPARE(Novedades().CargarNovedades({QStringLiteral("   1")}).guardados, 1);

    // The second import in the same minute gets the "-2" folder beside the first instead of
    // writing over it.
    QCOMPARE(m_base->testigos(), (QStringList{QStringLiteral("20240315/1030-   1/ClientesHH.txt"),
                                              QStringLiteral("20240315/1030-   1-2/ClientesHH.txt")}));
    QCOMPARE(testigo(QStringLiteral("1030-   1/ClientesHH.txt")), primero);
    QCOMPARE(testigo(QStringLiteral("1030-   1-2/ClientesHH.txt")), segundo);
    // After the import, no results file is left in the seller's folder.
    QVERIFY(!QFile::exists(resultados));
    QCOMPARE(m_base->filas(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL")),
             QStringList{QStringLiteral("3")});
    // Neither import asked the user anything.
    QCOMPARE(m_prompts->count(), 0);
}

void TstMismoMinuto::generar()
{
    FiltrosConsulta f;
    f.fechaDesde = QStringLiteral("01/01/2000");
    SinListas destino;
    IntercambioEscritor escritor;
    // The writer passed here writes CLIENTES.TXT and DETALLE.TXT into the seller's folder.
    QVERIFY(ConsultaComprobantes(f, QStringLiteral("V_MV_CPTE"), destino, &escritor).ejecutar());
}

void TstMismoMinuto::dosGeneraciones()
{
    // Three generations, a voucher delivered before each of the last two: each pair differs.
    QList<QByteArray> clientes, detalles;
    for (int corrida = 1; corrida <= 3; ++corrida) {
        generar();
        clientes << IntercambioPrueba::leer(carpeta() + QStringLiteral("CLIENTES.TXT"));
        detalles << IntercambioPrueba::leer(carpeta() + QStringLiteral("DETALLE.TXT"));
        // Pending vouchers shrink by one each run: 3 records in run 1, 2 in run 2, 1 in run 3,
        // hence 4 - corrida.
        QCOMPARE(clientes.last().size(), (4 - corrida) * ClientePalm::Largo);
        // Dates voucher Id corrida, so the next generation leaves it out and its files differ from
        // this run's.
        m_base->ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = '2024-03-15 10:00:00' WHERE Id = ?"),
                         {corrida});
    }

    // Only two copies for three generations: the first found an empty folder, and the second and
    // third each kept the pair left by the run before. The seller part of these names has no
    // spaces.
    QCOMPARE(m_base->testigos(), (QStringList{QStringLiteral("20240315/1030-1/CLIENTES.TXT"),
                                              QStringLiteral("20240315/1030-1/DETALLE.TXT"),
                                              QStringLiteral("20240315/1030-1-2/CLIENTES.TXT"),
                                              QStringLiteral("20240315/1030-1-2/DETALLE.TXT")}));
    QCOMPARE(testigo(QStringLiteral("1030-1/CLIENTES.TXT")), clientes[0]);
    QCOMPARE(testigo(QStringLiteral("1030-1/DETALLE.TXT")), detalles[0]);
    QCOMPARE(testigo(QStringLiteral("1030-1-2/CLIENTES.TXT")), clientes[1]);
    QCOMPARE(testigo(QStringLiteral("1030-1-2/DETALLE.TXT")), detalles[1]);
    QCOMPARE(m_prompts->count(), 0);
}

QTEST_GUILESS_MAIN(TstMismoMinuto)
#include "tst_mismominuto.moc"
