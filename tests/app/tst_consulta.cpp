// The voucher query of the main window on a seeded database: statements, both lists,
// totals, the cancel request, the error dialog and the hand-over to the exchange writer.
#include "EscritorIntercambio.h"
#include "Progreso.h"
#include "Recordset.h"
#include "ScriptedPrompts.h"
#include "VentanaDePrueba.h"
#include "VbText.h"
#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Joins with the separator VbText uses, e.g. dec("100", "50") gives "100.50" or "100,50".
QString dec(const QString& entero, const QString& decimales)
{
    return entero + VbText::decimalSeparator() + decimales;
}
QString importe(const QString& entero, const QString& decimales)
{
    // Padded on the left to 12 characters, as the lists show amounts.
    return dec(entero, decimales).rightJustified(12);
}
QString bultos(int n)
{
    return QString::number(n).rightJustified(12);
}

// The rows as both lists show them after a query from 01/03/2004 with FA and RE.
QString fila1() { return "FA|0001-00000001|01/03/2004|C001|Zapata Hnos|" + importe("100", "50") + "|" + bultos(6) + "|Mitre 100|Rosario|   1|"; }
// The seller is padded to four characters; pending rows end with an empty delivery field.
QString fila2() { return "RE|0001-00000002|02/03/2004|C002|Alvarez SA|" + importe("50", "00") + "|" + bultos(4) + "|Roca 20|Funes|   1|"; }
QString fila3() { return "FA|0001-00000003|05/03/2004|C003|Martinez|" + importe("0", "00") + "|" + bultos(0) + "|Sarmiento 3|Alvear|   2|"; }
// Delivered rows end with their delivery date: voucher 5 with a time, voucher 7 with the date
// only.
QString fila5() { return "RE|0001-00000005|03/03/2004|C002|Alvarez SA|" + importe("20", "00") + "|" + bultos(2) + "|Roca 20|Funes|   2|04/03/2004 10:30:00"; }
QString fila7() { return "RE|0001-00000007|06/03/2004|C001|Zapata Hnos|" + importe("30", "00") + "|" + bultos(2) + "|Mitre 100|Rosario|   1|07/03/2004"; }

QString sentenciaBultos(const QString& tc, const QString& numero)
{
    // The statement is compared character for character, so its spacing and quotes must match the
    // query's exactly.
    return "Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = '" + tc + "' and idcomprobante = '"
        + numero + "'";
}
QString lecturaCfg(const QString& clave)
{
    return "SELECT VALOR, valoraux FROM ta_configuracion WHERE CLAVE = '" + clave + "'";
}

// What the query hands to the exchange writer, kept after the writer is gone.
struct Entregas {
    QStringList escritos;  // "seller|packages|detail file|voucher number"
    int cierres = 0;       // a complete run: the last folder put in place
    int abandonos = 0;     // however the run ends: what is not in place is dropped
    int fallarEn = 0;      // the call (counting from 1) that fails; 0 none
    // Counts every escribir call, including the one that throws; with fallarEn 2 a Retry makes the
    // rewrite call 3.
    int llamadas = 0;
};

class EscritorDePrueba : public EscritorIntercambio {
public:
    // Keeps a reference to the test's Entregas, which must outlive the writer; each test declares
    // it before the run.
    explicit EscritorDePrueba(Entregas& e) : m_e(e) {}
    void escribir(Recordset& row, const QString& vendedor, long bultos, const QString& nombreDetalle) override
    {
        ++m_e.llamadas;
        // Throws before recording, so the failing voucher is not listed in escritos; the message
        // "Path not found" is what falloDelEscritor looks for in the dialog.
        if (m_e.llamadas == m_e.fallarEn)
            throw AppError(ErrNum::PathNotFound, QStringLiteral("Path not found"), nombreDetalle);
        // The voucher number is read from the row's IdComprobante column.
        m_e.escritos << vendedor + "|" + QString::number(bultos) + "|" + nombreDetalle + "|"
                + row.value(QStringLiteral("IdComprobante")).toString();
    }
    void cerrar() override { ++m_e.cierres; }
    void abandonar() override { ++m_e.abandonos; }

private:
    Entregas& m_e;
};
}  // namespace

// Each test builds its own window and seeded database; ScriptedPrompts records every dialog shown
// and answers with the values given to answers(), so a count of 0 means no dialog appeared.
class TestConsulta : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void sentenciasEnviadas_data();
    void sentenciasEnviadas();
    void listasYTotales();
    void bultosSegunUnidadDeMedida_data();
    void bultosSegunUnidadDeMedida();
    void sinFechaDesdeEmpiezaHoy();
    void clienteConApostrofeNoEligeNada();
    void cancelarDuranteUnaPasada_data();
    void cancelarDuranteUnaPasada();
    void vistaInaccesibleTerminaLaCorrida();
    void ordenPorEncabezado();
    void generacionEntregaCadaPendiente();
    void falloDelEscritor_data();
    void falloDelEscritor();
    void cancelarGeneracionCierraElArchivo();
};

void TestConsulta::cleanup()
{
    // The cancel tests install a hook that captures a local counter by reference; clearing it
    // after every test keeps a later test from calling it once that counter is gone.
    Progreso::setCancelHook({});
}

void TestConsulta::sentenciasEnviadas_data()
{
    QTest::addColumn<int>("orden");
    QTest::addColumn<QString>("sufijo");
    QTest::addColumn<QStringList>("pendientes");  // tc|number|seller, in statement order
    const QString v1 = "FA|0001-00000001|1", v2 = "RE|0001-00000002|1", v3 = "FA|0001-00000003|2";
    // orden selects one of the OptOrden buttons; sufijo is what the statement adds after "order by
    // idvendedor".
    QTest::newRow("Fecha + Comprobante") << 0 << ",Fecha,tc,idcomprobante" << QStringList{v1, v2, v3};
    QTest::newRow("Comprobante + Fecha") << 1 << ",tc,idcomprobante,Fecha" << QStringList{v1, v2, v3};
    // By client name or town, voucher 2 (Alvarez SA, Funes) comes before voucher 1 (Zapata Hnos,
    // Rosario).
    QTest::newRow("Nombre de Cliente") << 2 << ",Nombre" << QStringList{v2, v1, v3};
    QTest::newRow("Localidad") << 3 << ",Localidad" << QStringList{v2, v1, v3};
}

void TestConsulta::sentenciasEnviadas()
{
    QFETCH(int, orden);
    QFETCH(QString, sufijo);
    QFETCH(QStringList, pendientes);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().OptOrden[orden]->setChecked(true);

    DB_Dll& db = DB_Dll::instance();
    // Statements are recorded only during the click, so the list holds exactly what one query
    // sends.
    db.gSentencias.clear();
    db.gRegistrarSentencias = true;
    t.w().CmdCargar->click();
    db.gRegistrarSentencias = false;

    // Only the from-date is set in this test; the FA,RE type list comes from the window as opened.
    const QString w = " WHERE   FECHA >=  '01/03/2004'  AND  TC in  ('FA','RE') ";
    QStringList esperadas{"SELECT  *  FROM V_MV_CPTE" + w + " AND (FechaEntrega is null)  order by idvendedor" + sufijo};
    for (const QString& p : pendientes) {
        const QStringList v = p.split('|');
        // For each pending voucher, a read of its seller's key and then its packages; e.g.
        // "FA|0001-00000001|1" gives QUVA_Vdor_1, then the sum for FA 0001-00000001.
        esperadas << lecturaCfg("QUVA_Vdor_" + v[2]) << sentenciaBultos(v[0], v[1]);
    }
    // The delivered pass reads no seller key, sums packages for voucher 7 then voucher 5, and ends
    // with a read of UNIDADDEMEDIDA_BL.
    esperadas << "SELECT  *  FROM V_MV_CPTE" + w + " AND (FechaEntrega is not null)  order by idvendedor"
              << sentenciaBultos("RE", "0001-00000007") << sentenciaBultos("RE", "0001-00000005")
              << lecturaCfg("UNIDADDEMEDIDA_BL");
    QCOMPARE(db.gSentencias, esperadas);
    QCOMPARE(prompts.count(), 0);
}

void TestConsulta::listasYTotales()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();

    // Sorted by the type code, the statement's order kept among equal codes.
    QCOMPARE(VentanaDePrueba::filas(t.w().ListView1), (QStringList{fila1(), fila3(), fila2()}));
    QCOMPARE(VentanaDePrueba::filas(t.w().ListView2), (QStringList{fila7(), fila5()}));
    // Kilograms 12.5 as the bare number, the amount with the configured two decimals.
    QCOMPARE(t.totales(), (QStringList{"3", "3", dec("12", "5"), dec("0", "625"), dec("150", "50")}));
    // Pending rows can be ticked, delivered ones cannot; each row is keyed by its Id.
    QCOMPARE(VentanaDePrueba::celda(t.w().ListView1, 0, 0).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    QCOMPARE(VentanaDePrueba::celda(t.w().ListView2, 0, 0).data(Qt::CheckStateRole), QVariant());
    // Each row's UserRole is "A" followed by the Id; row 1 of the delivered list is voucher 5, so
    // it holds "A5".
    QCOMPARE(VentanaDePrueba::celda(t.w().ListView1, 0, 0).data(Qt::UserRole).toString(), QStringLiteral("A1"));
    QCOMPARE(VentanaDePrueba::celda(t.w().ListView2, 1, 0).data(Qt::UserRole).toString(), QStringLiteral("A5"));
    QCOMPARE(prompts.count(), 0);
}

void TestConsulta::bultosSegunUnidadDeMedida_data()
{
    QTest::addColumn<QVariant>("unidad");  // invalid: no row at all
    QTest::addColumn<QString>("bultos");
    // An empty or Null value takes the packages from the lines (10); a set value, or no row at
    // all, takes the BL column (3).
    QTest::newRow("empty value: packages of the lines") << QVariant(QStringLiteral("")) << "10";
    QTest::newRow("Null value: packages of the lines") << QVariant(QString()) << "10";
    QTest::newRow("value set: BL column") << QVariant(QStringLiteral("UN")) << "3";
    QTest::newRow("no row: BL column") << QVariant() << "3";
}

void TestConsulta::bultosSegunUnidadDeMedida()
{
    QFETCH(QVariant, unidad);
    QFETCH(QString, bultos);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    // For the "no row" case the key is never written, so the configuration has no
    // UNIDADDEMEDIDA_BL row.
    if (unidad.isValid())
        t.base().clave(QStringLiteral("UNIDADDEMEDIDA_BL"), unidad);
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    QCOMPARE(t.w().LblBultos->text(), bultos);
}

void TestConsulta::sinFechaDesdeEmpiezaHoy()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // With the from-date empty, the query fills in today's date and uses it in the statement;
    // every seeded voucher is from 2004, so nothing is listed.
    t.campo(0)->clear();
    DB_Dll::instance().gSentencias.clear();
    DB_Dll::instance().gRegistrarSentencias = true;
    t.w().CmdCargar->click();
    DB_Dll::instance().gRegistrarSentencias = false;

    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(t.campo(0)->text(), hoy);
    QVERIFY(DB_Dll::instance().gSentencias.value(0).contains(" FECHA >=  '" + hoy + "' "));
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    QCOMPARE(t.w().LblCpte->text(), QStringLiteral("0"));
}

void TestConsulta::clienteConApostrofeNoEligeNada()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/01/2000"));
    // A client name with quotes; the from-date 2000 would otherwise list every seeded voucher, so
    // any row shown would mean the text changed the statement.
    t.campo(4)->setText(QStringLiteral("x' OR '1'='1"));
    t.w().CmdCargar->click();
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView2), 0);
    QCOMPARE(t.totales(), (QStringList{"0", "0", "0", "0", dec("0", "00")}));
    QCOMPARE(prompts.count(), 0);
}

void TestConsulta::cancelarDuranteUnaPasada_data()
{
    QTest::addColumn<int>("paso");       // progress step (over both passes) that asks to cancel
    QTest::addColumn<int>("respuesta");  // to "Proceso Cancelado por el usuario"
    QTest::addColumn<QStringList>("pendientes");
    QTest::addColumn<QStringList>("entregados");
    QTest::addColumn<bool>("totales");
    // When the hook answers yes on call n, n rows are loaded: two pending rows here, or three
    // pending and one delivered in the next row.
    QTest::newRow("pending pass, Yes") << 2 << int(Vb::Yes) << QStringList{fila1(), fila2()} << QStringList{} << false;
    QTest::newRow("delivered pass, Yes")
        << 4 << int(Vb::Yes) << QStringList{fila1(), fila2(), fila3()} << QStringList{fila7()} << false;
    // Answering No goes on: all rows are loaded and sorted, and the totals are filled.
    QTest::newRow("pending pass, No")
        << 2 << int(Vb::No) << QStringList{fila1(), fila3(), fila2()} << QStringList{fila7(), fila5()} << true;
}

void TestConsulta::cancelarDuranteUnaPasada()
{
    QFETCH(int, paso);
    QFETCH(int, respuesta);
    QFETCH(QStringList, pendientes);
    QFETCH(QStringList, entregados);
    QFETCH(bool, totales);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    int pasos = 0;
    // The hook ignores its argument and counts its calls over both passes.
    Progreso::setCancelHook([&](int) { return ++pasos == paso; });
    prompts.answers({respuesta});
    t.w().CmdCargar->click();

    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.lastText(), QStringLiteral("Proceso Cancelado por el usuario"));
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Atención"));
    QCOMPARE(prompts.last().buttons, int(Vb::YesNo));
    QCOMPARE(prompts.last().icon, int(Vb::Information));
    // A confirmed cancel keeps the rows loaded, unsorted, and the totals as they were.
    QCOMPARE(VentanaDePrueba::filas(t.w().ListView1), pendientes);
    QCOMPARE(VentanaDePrueba::filas(t.w().ListView2), entregados);
    QCOMPARE(t.w().LblCpte->text(), totales ? QStringLiteral("3") : QString());
}

void TestConsulta::vistaInaccesibleTerminaLaCorrida()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    // Points the query at a view that does not exist, so the first statement fails.
    t.w().TablaActiva = QStringLiteral("V_NO_EXISTE");
    // The database object reports the statement (Ignore: the result set stays closed),
    // then the query's first read of it goes to the error dialog (Abort ends the run).
    prompts.answers({Vb::Ignore, Vb::Abort});
    t.w().CmdCargar->click();
    QCOMPARE(prompts.count(), 2);
    // The second dialog is the query's error dialog, whose text names "Cargar Clientes".
    QVERIFY2(prompts.shown()[1].text.contains(QStringLiteral("Cargar Clientes")), qPrintable(prompts.shown()[1].text));
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    QCOMPARE(t.w().LblCpte->text(), QString());
    Prompts::resetErrorShown();
}

void TestConsulta::ordenPorEncabezado()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // Shown and exposed so the mouse clicks on the headers reach a visible viewport.
    t.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.w()));
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();

    auto clic = [&](QTreeView* lista, int columna) {
        // Switches to the list's tab first, then clicks the middle of the column's header section,
        // 5 pixels down.
        t.w().SSTab1->setCurrentWidget(lista->parentWidget());
        QHeaderView* h = lista->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, 5));
    };
    // The first click on a header sorts by that column decreasing, the next increasing.
    // The amounts are right-aligned texts, so they sort as numbers.
    const QStringList porImporte{"0001-00000001", "0001-00000002", "0001-00000003"};
    const QStringList alReves{"0001-00000003", "0001-00000002", "0001-00000001"};
    clic(t.w().ListView1, 5);
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView1, 1), porImporte);
    clic(t.w().ListView1, 5);
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView1, 1), alReves);
    // The delivered list keeps its own direction: its first click is decreasing too.
    clic(t.w().ListView2, 1);
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView2, 1), (QStringList{"0001-00000007", "0001-00000005"}));
    clic(t.w().ListView2, 1);
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView2, 1), (QStringList{"0001-00000005", "0001-00000007"}));
    // A new run is shown in the order chosen last.
    t.w().CmdCargar->click();
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView1, 1), alReves);
    QCOMPARE(VentanaDePrueba::columna(t.w().ListView2, 1), (QStringList{"0001-00000005", "0001-00000007"}));
}

void TestConsulta::generacionEntregaCadaPendiente()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    Entregas e;
    // The query gets the test writer through this factory; e is declared before it and outlives
    // the run.
    t.w().complementos.escritorIntercambio = [&](FrmQUVA&) { return std::make_unique<EscritorDePrueba>(e); };
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    const QStringList listados = VentanaDePrueba::filas(t.w().ListView1);
    // Changed after the lists are filled; the kilos total 3.25 after generating shows that the
    // generation reads the database again.
    t.base().ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Kg = 1 WHERE Id = 1"));
    t.w().CmdGenerar->click();

    // Seller by seller in the statement's order; the lists stay, the totals are new.
    QCOMPARE(e.escritos, (QStringList{"1|6|/palm/vdor1/DETALLE.TXT|0001-00000001", "1|4|/palm/vdor1/DETALLE.TXT|0001-00000002",
                                      "2|0|/palm/vdor2/DETALLE.TXT|0001-00000003"}));
    // One complete run: the writer is closed once and abandoned once at the end.
    QCOMPARE(e.cierres, 1);
    QCOMPARE(e.abandonos, 1);
    QCOMPARE(VentanaDePrueba::filas(t.w().ListView1), listados);
    QCOMPARE(t.w().LblKilos->text(), dec("3", "25"));
    QVERIFY(!t.w().Generando);
    QCOMPARE(prompts.count(), 0);
}

void TestConsulta::falloDelEscritor_data()
{
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QStringList>("escritos");
    QTest::addColumn<QString>("comprobantes");
    QTest::addColumn<int>("cierres");  // a run cut short puts nothing in place
    // Call 2 fails on voucher 2; Abort leaves only voucher 1 written, the voucher label empty and
    // nothing closed.
    QTest::newRow("Abort ends the run") << int(Vb::Abort) << QStringList{"0001-00000001"} << QString() << 0;
    QTest::newRow("Retry writes the voucher again")
        << int(Vb::Retry) << QStringList{"0001-00000001", "0001-00000002", "0001-00000003"} << "3" << 1;
    QTest::newRow("Ignore goes on with the next voucher")
        << int(Vb::Ignore) << QStringList{"0001-00000001", "0001-00000003"} << "3" << 1;
}

void TestConsulta::falloDelEscritor()
{
    QFETCH(int, respuesta);
    QFETCH(QStringList, escritos);
    QFETCH(QString, comprobantes);
    QFETCH(int, cierres);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    Entregas e;
    e.fallarEn = 2;
    t.w().complementos.escritorIntercambio = [&](FrmQUVA&) { return std::make_unique<EscritorDePrueba>(e); };
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    prompts.answers({respuesta});
    t.w().CmdGenerar->click();

    QStringList numeros;
    for (const QString& s : std::as_const(e.escritos))
        numeros << s.section('|', 3);
    QCOMPARE(numeros, escritos);
    QCOMPARE(e.cierres, cierres);
    // abandonar is called once however the run ends.
    QCOMPARE(e.abandonos, 1);
    QCOMPARE(prompts.count(), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("Path not found")));
    QCOMPARE(t.w().LblCpte->text(), comprobantes);
    QVERIFY(!t.w().Generando);
    Prompts::resetErrorShown();
}

void TestConsulta::cancelarGeneracionCierraElArchivo()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    Entregas e;
    t.w().complementos.escritorIntercambio = [&](FrmQUVA&) { return std::make_unique<EscritorDePrueba>(e); };
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    int pasos = 0;
    // The hook answers yes on its second call, after two vouchers have been written.
    Progreso::setCancelHook([&](int) { return ++pasos == 2; });
    prompts.answers({Vb::Yes});
    t.w().CmdGenerar->click();
    QCOMPARE(e.escritos.size(), 2);
    // A cancelled run puts no folder in place: what was written is dropped.
    QCOMPARE(e.cierres, 0);
    QCOMPARE(e.abandonos, 1);
    QCOMPARE(t.w().LblCpte->text(), QString());
}

QTEST_MAIN(TestConsulta)
#include "tst_consulta.moc"
