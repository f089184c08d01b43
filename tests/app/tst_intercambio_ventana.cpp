// The handheld cycle from the main window's buttons: "1: &Generar Informacion >>>"
// writes the sellers' files, "3: <<< Obtener Información de la Palm" reads the results
// back, lists the delivered vouchers on their tab and says "Proceso Finalizado".
#include "DefClientePalm.h"
#include "FrmQUVA.h"
#include "IntercambioPrueba.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>
#include <memory>

// Test class for the window's exchange buttons. init gives each slot a new database, prompt script
// and window, and cleanup drops them all before the next slot.
class TstIntercambioVentana : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void generarEscribeLosArchivos();
    void leerMuestraLosEntregados();
    void leerAbandonadaNoCambiaDeSolapa();

private:
    // Builds a seller's exchange folder path by appending the name and a slash to the temporary
    // base path. For example, "vdor1" gives the temp path followed by "vdor1/", which is the
    // folder init hands to seller "   1".
    QString carpeta(const QString& nombre) const { return m_base->tmp().path() + nombre + QLatin1Char('/'); }
    // Writes a single delivered results record (state "E", 16/03/2024 at 09:15) for the given
    // voucher into seller 1's ClientesHH.txt, the file the read button imports. Every other record
    // field keeps its default.
    void resultados(const QString& tc, const QString& numero)
    {
        Def_ClientePalm r;
        r.Tc = tc;
        r.IdComprobante = numero;
        r.Estado = QStringLiteral("E");
        r.FechaEntrega = QStringLiteral("16/03/2024");
        r.HoraEntrega = QStringLiteral("09:15");
        IntercambioPrueba::escribir(carpeta(QStringLiteral("vdor1")) + QStringLiteral("ClientesHH.txt"), r.bytes());
    }

    std::unique_ptr<IntercambioPrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<FrmQUVA> m_ventana;
};

// Each slot starts from two sellers with their own folders and three vouchers: two for seller "
// 1" and one for "   2". Voucher FA 0001-00000001 has a single line. Seller codes are kept padded
// to four characters, as the grid holds them.
void TstIntercambioVentana::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    IntercambioPrueba& b = *m_base;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), b.tmp().makeFolder(QStringLiteral("vdor1")));
    b.vendedor(QStringLiteral("   2"), QStringLiteral("Beto"), b.tmp().makeFolder(QStringLiteral("vdor2")));
    b.comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Uno", "d", "l", "   1"});
    b.comprobante({2, "RE", "0001-00000002", "2004-03-02", "C002", "Dos", "d", "l", "   1"});
    b.comprobante({3, "FA", "0002-00000001", "2004-03-03", "C003", "Tres", "d", "l", "   2"});
    b.linea("FA", "0001-00000001", "A1", "Yerba", 2);
    // The indexes the delivery statements need: a generation says nothing about them.
    b.ejecutar(QStringLiteral("CREATE INDEX a ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))"));
    b.ejecutar(QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (Tc, IdComprobante)"));
    // The prompt script exists before the window is built. If Form_Load fails, init fails and the
    // slot does not run.
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_ventana = std::make_unique<FrmQUVA>();
    QVERIFY(m_ventana->Form_Load(b.parametros()));
}

void TstIntercambioVentana::cleanup()
{
    // Released in the reverse of creation order: window, prompts, then the database helper.
    m_ventana.reset();
    m_prompts.reset();
    m_base.reset();
}

void TstIntercambioVentana::generarEscribeLosArchivos()
{
    // The first filter field gets 01/01/2004, which is earlier than every voucher's date in
    // 2004-03, so all three vouchers are candidates.
    m_ventana->txtfields[0]->setText(QStringLiteral("01/01/2004"));
    // A single scripted OK, for the closing summary and nothing else.
    m_prompts->answers({Vb::OK});
    m_ventana->CmdGenerar->click();
    // Seller 1 has two vouchers and gets 342 bytes, that is two records of 171 bytes each. Seller
    // 2's single voucher gives 171 bytes. The one line of voucher FA 0001-00000001 gives the 60
    // bytes of DETALLE.TXT.
    QCOMPARE(IntercambioPrueba::leer(carpeta(QStringLiteral("vdor1")) + QStringLiteral("CLIENTES.TXT")).size(), 342);
    QCOMPARE(IntercambioPrueba::leer(carpeta(QStringLiteral("vdor1")) + QStringLiteral("DETALLE.TXT")).size(), 60);
    QCOMPARE(IntercambioPrueba::leer(carpeta(QStringLiteral("vdor2")) + QStringLiteral("CLIENTES.TXT")).size(), 171);
    // Generating leaves the lists alone and ends with the flag down.
    QCOMPARE(m_ventana->ListView1->model()->rowCount(), 0);
    QVERIFY(!m_ventana->Generando);
    // Only the closing summary is shown.
    QCOMPARE(m_prompts->count(), 1);
    QCOMPARE(m_prompts->lastTitle(), QStringLiteral("Aviso al Operador"));
}

void TstIntercambioVentana::leerMuestraLosEntregados()
{
    // The record names voucher RE 0001-00000002, which is Id 2 in the seeded data.
    resultados(QStringLiteral("RE"), QStringLiteral("0001-00000002"));
    m_prompts->answers({Vb::OK});
    m_ventana->CmdLeer->click();
    // Only the first line of the closing message is checked. The lines after it depend on the run.
    QCOMPARE(m_prompts->lastText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Proceso Finalizado"));
    QCOMPARE(m_prompts->lastTitle(), QStringLiteral("Aviso al Operador"));
    QCOMPARE(m_prompts->last().icon, int(Vb::Information));
    // With a delivered voucher to show, the read moves the tab control to index 1, the tab of
    // ListView2.
    QCOMPARE(m_ventana->SSTab1->currentIndex(), 1);
    QCOMPARE(m_ventana->ListView2->model()->rowCount(), 1);
    // Column 1 of the delivered list holds the voucher number.
    QCOMPARE(m_ventana->ListView2->model()->index(0, 1).data().toString(), QStringLiteral("0001-00000002"));
    // The day-first date 16/03/2024 and the time 09:15 are stored together as one ISO-ordered
    // timestamp with seconds.
    QCOMPARE(m_base->valor(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Id = 2")),
             QStringLiteral("2024-03-16 09:15:00"));
}

void TstIntercambioVentana::leerAbandonadaNoCambiaDeSolapa()
{
    // The trigger aborts every update of V_MV_CPTE, so dating the voucher in the results file
    // fails and the import raises its error prompt.
    m_base->ejecutar(
        QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON V_MV_CPTE "
                       "BEGIN SELECT RAISE(ABORT, 'comprobante bloqueado'); END"));
    resultados(QStringLiteral("FA"), QStringLiteral("0001-00000001"));
    // Abort answers the error prompt and OK answers the closing message that still follows. The
    // count of 2 below checks that exactly these two prompts were shown.
    m_prompts->answers({Vb::Abort, Vb::OK});
    m_ventana->CmdLeer->click();
    // The message comes all the same; the tab stays where it was.
    QCOMPARE(m_prompts->count(), 2);
    QCOMPARE(m_prompts->lastText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Proceso Finalizado"));
    QCOMPARE(m_ventana->SSTab1->currentIndex(), 0);
    // An abandoned read leaves the results file in the seller's folder.
    QVERIFY(QFile::exists(carpeta(QStringLiteral("vdor1")) + QStringLiteral("ClientesHH.txt")));
}

QTEST_MAIN(TstIntercambioVentana)
#include "tst_intercambio_ventana.moc"
