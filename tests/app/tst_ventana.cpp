// The main window: its controls, the load and reset, the voucher-type list, the
// toolbar states, the command buttons, the filter fields' keys and the unload.
#include "ScriptedPrompts.h"
#include "UtilBrix.h"
#include "Utiles.h"
#include "ModeloLista.h"
#include "VentanaDePrueba.h"
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {
// Returns the codes of the selected entries in list order, taken from the last four characters and
// trimmed: "Letra F /    F" ends in "   F" and gives F, and "Factura A /    FA" gives FA.
QStringList elegidos(const QListWidget* lista)
{
    QStringList codigos;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->isSelected())
            codigos << lista->item(i)->text().right(4).trimmed();
    }
    return codigos;
}
// Returns every entry's full text in list order, selected or not.
QStringList entradas(const QListWidget* lista)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->item(i)->text();
    return textos;
}
// The enable properties 1 to 8 of the toolbar, as "1" and "0".
QString barra(const UtilBrix* b, std::initializer_list<int> propiedades)
{
    QString estado;
    // Writes one character per property, in the order given: with only property 2 on, {1, 2, 3}
    // gives "010".
    for (int p : propiedades)
        estado += b->habilitado(p) ? QLatin1Char('1') : QLatin1Char('0');
    return estado;
}
// Shows, raises and activates the window, then waits for the activation. Callers must check the
// result, because focus and key events need an active window.
[[nodiscard]] bool activar(FrmQUVA& w)
{
    w.show();
    w.raise();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}
// No test may leave a calendar waiting for a user: unanswered, it is cancelled.
std::optional<QDate> sinCalendario()
{
    // An empty answer is what the date prompt reads as a cancelled calendar.
    return std::nullopt;
}
QString hoy()
{
    // Uses the same day/month/year form as the filter fields and the update statements.
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}
QString avisoGrabados(qsizetype n)
{
    // A count of one takes the singular text. Any other count, zero included, takes the plural,
    // e.g. "0 comprobantes registrados como entregados".
    return n == 1 ? QStringLiteral("1 comprobante registrado como entregado")
                  : QStringLiteral("%1 comprobantes registrados como entregados").arg(n);
}

// A pending list whose second row's voucher number cannot be read the first `fallos` times.
class ModeloQueFalla : public ModeloLista {
public:
    using ModeloLista::ModeloLista;
    // Throws a conversion error for the display text of row 1, column 1, only while fallos is
    // above zero, counting it down each time. With fallos at 1 the first read fails and the next
    // read returns the real value.
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (indice.row() == 1 && indice.column() == 1 && rol == Qt::DisplayRole && fallos > 0) {
            --fallos;
            throw AppError(ErrNum::DataConversion, QStringLiteral("Type mismatch"));
        }
        return ModeloLista::data(indice, rol);
    }
    // Mutable because data() is const; the test sets it directly.
    mutable int fallos = 0;
};
}  // namespace

// Builds FrmQUVA either bare or through VentanaDePrueba over a seeded database. ScriptedPrompts
// answers each message box from the queued answers and keeps what was shown.
class TestVentana : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with date prompts cancelled; consultarFecha swaps in its own answer and
    // then puts this one back.
    void initTestCase() { Utiles::setFechaScriptedAnswer(sinCalendario); }
    void camposDeFiltro_data();
    void camposDeFiltro();
    void controlesYTextos();
    void distribucion();
    void grillaDeVendedores();
    void tiposDeComprobante_data();
    void tiposDeComprobante();
    void seleccionGuardadaAlCerrar_data();
    void seleccionGuardadaAlCerrar();
    void estadosDeLaBarra();
    void sincronizar();
    void rutinasNoDisponibles();
    void leerMuestraFinalizado();
    void grabarEntregas_data();
    void grabarEntregas();
    void grabarConFalla_data();
    void grabarConFalla();
    void teclasDeLosCampos();
    void consultarFecha_data();
    void consultarFecha();
    void consultarTabla();
    void cancelar();
    void planilla();
    void fallaEnUnManejador();
    void baseSinLasTablas();
};

// Each row holds the index, the DataField and Tag properties, the maximum length and the label.
// The Tag names the field's lookup and is empty for the zone fields; 32767 is QLineEdit's default,
// so the customer fields have no limit of their own.
void TestVentana::camposDeFiltro_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("dataField");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QString>("etiqueta");
    QTest::newRow("0") << 0 << "Fecha_desde" << "fecha" << 10 << "Fecha Desde:";
    QTest::newRow("1") << 1 << "Fecha_Hasta" << "fecha" << 10 << "Hasta:";
    QTest::newRow("2") << 2 << "VENDEDOR_DESDE" << "v_ta_vendedores" << 6 << "Vendedor Desde:";
    QTest::newRow("3") << 3 << "VENDEDOR_Hasta" << "v_ta_vendedores" << 6 << "Hasta:";
    QTest::newRow("4") << 4 << "Cliente_DESDE" << "v_ta_vendedores" << 32767 << "Cliente Desde:";
    QTest::newRow("5") << 5 << "Cliente_Hasta" << "v_ta_vendedores" << 32767 << "Hasta:";
    QTest::newRow("6") << 6 << "ZONA_DESDE" << "" << 7 << "Zona Desde:";
    QTest::newRow("7") << 7 << "ZONA_Hasta" << "" << 7 << "Hasta";
}

void TestVentana::camposDeFiltro()
{
    QFETCH(int, indice);
    QFETCH(QString, dataField);
    QFETCH(QString, tag);
    QFETCH(int, largo);
    QFETCH(QString, etiqueta);
    FrmQUVA w;
    // Each field must be findable by its object name and must be the same object the window keeps
    // at that index of txtfields.
    QLineEdit* campo = w.findChild<QLineEdit*>(QStringLiteral("txtfields_%1").arg(indice));
    QVERIFY(campo);
    QCOMPARE(w.txtfields.value(indice), campo);
    QCOMPARE(campo->property("DataField").toString(), dataField);
    QCOMPARE(campo->property("Tag").toString(), tag);
    QCOMPARE(campo->maxLength(), largo);
    QCOMPARE(w.lblFields[indice]->text(), etiqueta);
    // All eight fields share Frame1 as their parent.
    QCOMPARE(campo->parentWidget(), w.Frame1);
}

// Uses a bare window with no database, so only what the constructor sets up is checked.
void TestVentana::controlesYTextos()
{
    FrmQUVA w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Sistema Ruvanto"));
    QCOMPARE(w.SSTab1->count(), 3);
    QCOMPARE(w.SSTab1->tabText(0), QStringLiteral("Comprobantes Pendientes"));
    QCOMPARE(w.SSTab1->tabText(1), QStringLiteral("Comprobantes Entregados"));
    QCOMPARE(w.SSTab1->tabText(2), QStringLiteral("Configuración"));
    QVERIFY(w.SSTab1->widget(0)->isAncestorOf(w.ListView1));
    QVERIFY(w.SSTab1->widget(0)->isAncestorOf(w.CmdLeer));
    QVERIFY(w.SSTab1->widget(1)->isAncestorOf(w.ListView2));
    // The configuration tab holds the seller grid, the type list, the title, the ordering options
    // and the folder label.
    for (QWidget* c : std::initializer_list<QWidget*>{w.MSFlexGrid1, w.LstCpte, w.TxtTitulo, w.OptOrden[3], w.Label3})
        QVERIFY(w.SSTab1->widget(2)->isAncestorOf(c));

    const QList<QPair<QString, QString>> botones = {
        {"CmdCargar", "&Ejecutar Consulta >>>"},
        {"CmdGenerar", "1: &Generar Informacion >>>"},
        {"CmdSincronizar", "2:(*)  &Sincronizar"},
        {"CmdLeer", "3: <<< Obtener Información de la Palm"},
        {"CmdBuscar2", ".."},
    };
    for (const auto& [nombre, caption] : botones) {
        auto* b = w.findChild<QPushButton*>(nombre);
        QVERIFY2(b, qPrintable(nombre));
        QCOMPARE(b->text(), caption);
    }
    const QStringList opciones{"Fecha + Comprobante", "Comprobante + Fecha", "Nombre de Cliente", "Localidad"};
    // Only the first ordering option starts checked.
    for (int i = 0; i < 4; ++i) {
        auto* o = w.findChild<QRadioButton*>(QStringLiteral("OptOrden_%1").arg(i));
        QVERIFY(o);
        QCOMPARE(o->text(), opciones[i]);
        QCOMPARE(o->isChecked(), i == 0);
    }
    QCOMPARE(w.findChild<QLabel*>("Label14")->text(), QStringLiteral("Comprobantes Incluidos"));
    QCOMPARE(w.findChild<QLabel*>("Label4_0")->text(), QStringLiteral("Titulo del Reporte"));
    QCOMPARE(w.findChild<QLabel*>("Label4_1")->text(),
             QStringLiteral("Ordenamiento de los Datos         (Vendedor + ...)"));
    QCOMPARE(w.Label3->text(), QStringLiteral(" Ingrese la Ruta de Acceso a la Información de cada Palm. "
                                              "(EJ: c:\\archivos de programa\\palm\\quva\\vdor1\\)"));
    QCOMPARE(w.TxtTitulo->text(), QStringLiteral("Ruvanto"));
    QCOMPARE(w.LstCpte->selectionMode(), QAbstractItemView::MultiSelection);
    QCOMPARE(w.TxtEdit->maxLength(), 150);
    // TxtEdit and CmdBuscar2 start hidden.
    QVERIFY(w.TxtEdit->isHidden());
    QVERIFY(w.CmdBuscar2->isHidden());

    QCOMPARE(w.LblTotales->text(), QStringLiteral("Totales Pendientes:"));
    QStringList titulos;
    for (const QLabel* l : std::as_const(w.lblTitulosTotales))
        titulos << l->text();
    QCOMPARE(titulos, (QStringList{"Comprobantes", "Bultos:", "Kilos", "Mts. Cubicos", "Importe"}));
    // Before any query the totals read zero, with 0, 0, 2, 3 and 2 decimals; after a reset they
    // are blank instead.
    QCOMPARE((QStringList{w.LblCpte->text(), w.LblBultos->text(), w.LblKilos->text(), w.LblM3->text(),
                          w.LblImporte->text()}),
             (QStringList{"0", "0", "0.00", "0.000", "0.00"}));
}

void TestVentana::distribucion()
{
    FrmQUVA w;
    // The window is shown and activated so that the layout is applied before sizes are read.
    QVERIFY(activar(w));
    // 8940 x 6150 twips at 15 to the pixel; from top to bottom toolbar, filters, tabs, totals.
    QCOMPARE(w.size(), QSize(596, 410));
    // Maps each widget's top-left corner into window coordinates, so widgets under different
    // parents can be compared.
    auto arriba = [&w](QWidget* c) { return c->mapTo(&w, QPoint(0, 0)).y(); };
    QVERIFY(arriba(w.UtilBrix1) + w.UtilBrix1->height() <= arriba(w.Frame1));
    QVERIFY(arriba(w.Frame1) + w.Frame1->height() <= arriba(w.SSTab1));
    QVERIFY(arriba(w.SSTab1) + w.SSTab1->height() <= arriba(w.LblCpte));
    QCOMPARE(w.Frame1->width(), w.SSTab1->width());
    // The customer fields form the third column, the button sits under them.
    QVERIFY(w.txtfields[4]->x() > w.txtfields[1]->x());
    QCOMPARE(w.txtfields[5]->x(), w.txtfields[4]->x());
    QVERIFY(w.CmdCargar->y() > w.txtfields[5]->y());
}

void TestVentana::grillaDeVendedores()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    // sembrar fills in the seeded data, and vendedor adds a third seller with no folder setting.
    t.base().sembrar();
    t.base().vendedor(QStringLiteral("   3"), QStringLiteral("Ciro Sin Carpeta"));
    QVERIFY(t.abrir());
    QTableWidget* g = t.w().MSFlexGrid1;
    // The grid has three columns; the third is hidden and holds the seller code that the first one
    // shows next to the name.
    QCOMPARE(g->columnCount(), 3);
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("Vendedor"));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Archivo de Intercambio PALM"));
    QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("IdVendedor"));
    QVERIFY(g->isColumnHidden(2));
    QCOMPARE(g->columnWidth(0), 200);
    QStringList filas;
    // Each row is joined as name|folder|code so that all rows can be compared at once.
    for (int r = 0; r < g->rowCount(); ++r)
        filas << g->item(r, 0)->text() + "|" + g->item(r, 1)->text() + "|" + g->item(r, 2)->text();
    // A seller without a folder shows what a missing setting reads as: one blank.
    QCOMPARE(filas, (QStringList{"   1 Ana Paz|/palm/vdor1/|   1", "   2 Beto Gil|/palm/vdor2|   2",
                                 "   3 Ciro Sin Carpeta| |   3"}));
    // Both lists carry their eleven columns, empty.
    for (QTreeView* l : {t.w().ListView1, t.w().ListView2}) {
        QCOMPARE(l->model()->columnCount(), 11);
        QCOMPARE(l->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("TC  "));
        QCOMPARE(l->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Fecha Entrega"));
        // Column 4 is as wide as eighteen X characters in the window's font.
        QCOMPARE(l->columnWidth(4), t.w().fontMetrics().horizontalAdvance(QString(18, 'X')));
        QCOMPARE(VentanaDePrueba::cuenta(l), 0);
    }
    // After loading, the pending view is the active table.
    QCOMPARE(t.w().TablaActiva, QStringLiteral("V_MV_CPTE"));
}

// Each row holds the saved QUVA_TC value, the UsaFacturaProforma value, the entries expected in
// the list and the codes expected to be selected. FP is listed with the setting "si" or "SI" but
// not with "NO", and OC is never listed.
void TestVentana::tiposDeComprobante_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("proforma");
    QTest::addColumn<QStringList>("listados");
    QTest::addColumn<QStringList>("seleccion");
    const QStringList sinFP{"Factura A /    FA", "Factura B /    FB", "Letra F /    F", "Remito /    RE"};
    const QStringList conFP{"Factura A /    FA", "Factura B /    FB", "Letra F /    F", "Remito /    RE",
                            "Factura Proforma /    FP"};
    // A code found anywhere in the saved text is selected: F is part of FA.
    QTest::newRow("saved FA and FB") << " ('FA','FB')" << "NO" << sinFP << QStringList{"FA", "FB", "F"};
    QTest::newRow("pro-forma in use") << " ('FP','RE')" << "si" << conFP << QStringList{"F", "RE", "FP"};
    // FP is not listed here, yet F is selected because F occurs in the saved " ('FP')".
    QTest::newRow("pro-forma not in use") << " ('FP')" << "NO" << sinFP << QStringList{"F"};
    // With nothing saved, nothing is selected, even though every type is listed.
    QTest::newRow("nothing saved") << "" << "SI" << conFP << QStringList{};
}

void TestVentana::tiposDeComprobante()
{
    QFETCH(QString, guardada);
    QFETCH(QString, proforma);
    QFETCH(QStringList, listados);
    QFETCH(QStringList, seleccion);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    BaseComprobantes& b = t.base();
    b.tipo(QStringLiteral("FA"), QStringLiteral("Factura A"));
    b.tipo(QStringLiteral("FB"), QStringLiteral("Factura B"));
    b.tipo(QStringLiteral("F"), QStringLiteral("Letra F"));
    b.tipo(QStringLiteral("RE"), QStringLiteral("Remito"));
    b.tipo(QStringLiteral("FP"), QStringLiteral("Factura Proforma"));
    // OC is given a third argument, COMPRAS, and appears in no expected list.
    b.tipo(QStringLiteral("OC"), QStringLiteral("Orden de Compra"), QStringLiteral("COMPRAS"));
    // An empty value means no QUVA_TC row is written at all.
    if (!guardada.isEmpty())
        b.clave(QStringLiteral("QUVA_TC"), guardada);
    b.clave(QStringLiteral("UsaFacturaProforma"), proforma);
    QVERIFY(t.abrir());
    QCOMPARE(entradas(t.w().LstCpte), listados);
    QCOMPARE(elegidos(t.w().LstCpte), seleccion);
}

void TestVentana::seleccionGuardadaAlCerrar_data()
{
    // Both ways of closing must save the selection.
    QTest::addColumn<bool>("porComando");
    QTest::newRow("close box") << false;
    QTest::newRow("CERRAR") << true;
}

void TestVentana::seleccionGuardadaAlCerrar()
{
    QFETCH(bool, porComando);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    // Access row 0 starts with no exit time, which closing must then fill in.
    t.base().ejecutar(QStringLiteral("INSERT INTO CONTROL_ACCESO (ID, Usuario) VALUES (0, 'admin')"));
    QVERIFY(t.abrir());
    // The seeded data selects FA and RE; deselecting the first entry leaves only RE.
    QCOMPARE(elegidos(t.w().LstCpte), (QStringList{"FA", "RE"}));
    t.w().LstCpte->item(0)->setSelected(false);
    if (porComando)
        t.w().UtilBrix1_Comando(QStringLiteral("cerrar"));
    else
        t.w().close();

    // The selection is stored, the access closed and the shared objects released.
    QCOMPARE(t.base().filas(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'QUVA_TC'")),
             QStringList{"('RE')"});
    // EGRESO must no longer read as <null>.
    QVERIFY(!t.base().filas(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 0")).contains("<null>"));
    // Closing releases the shared DB_Dll instance.
    QVERIFY(!DB_Dll::exists());
    // The next start selects what was stored.
    QVERIFY(t.abrir());
    QCOMPARE(elegidos(t.w().LstCpte), QStringList{"RE"});
}

void TestVentana::estadosDeLaBarra()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    const UtilBrix* b = t.w().UtilBrix1;
    // Idle: only property 2 of 1, 2, 3, 7 and 8; the first date field has the focus.
    QCOMPARE(barra(b, {1, 2, 3, 7, 8}), QStringLiteral("01000"));
    QCOMPARE(QApplication::focusWidget(), t.campo(0));
    // Property 5 follows the field with the focus: on where the field has a lookup.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7}) {
        t.campo(i)->setFocus();
        QCOMPARE(b->habilitado(5), i < 6);
    }
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    // After a query, properties 1 and 3 turn on and property 2 turns off.
    QCOMPARE(barra(b, {1, 2, 3, 7, 8}), QStringLiteral("10100"));
    // A query leaves every filter field enabled.
    for (QLineEdit* c : std::as_const(t.w().txtfields))
        QVERIFY(c->isEnabled());
}

void TestVentana::sincronizar()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // The seeded data has three pending vouchers from this date on, the count the totals show at
    // the end.
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    const QStringList antes = VentanaDePrueba::filas(t.w().ListView1);
    // One OK is queued for the message the button shows.
    prompts.answers({Vb::OK});
    t.w().CmdSincronizar->click();
    QCOMPARE(prompts.lastText(),
             QStringLiteral("Debe Conectar la Palm a la PC y seleccionar la opcion HOTSYNC desde la PALM"));
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Atencion!"));
    QCOMPARE(prompts.last().icon, int(Vb::Information));
    QCOMPARE(prompts.last().buttons, int(Vb::OKOnly));
    // Synchronising only shows the message: the list and the count stay as they were.
    QCOMPARE(VentanaDePrueba::filas(t.w().ListView1), antes);
    QCOMPARE(t.w().LblCpte->text(), QStringLiteral("3"));
}

void TestVentana::rutinasNoDisponibles()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // With both routines removed, each button shows one message instead of running.
    t.w().complementos.escritorIntercambio = nullptr;
    t.w().complementos.cargarNovedades = nullptr;
    prompts.answers({Vb::OK, Vb::OK});
    t.w().CmdGenerar->click();
    t.w().CmdLeer->click();
    QCOMPARE(prompts.count(), 2);
    for (const Prompts::Shown& s : prompts.shown())
        QVERIFY2(s.text.contains(QStringLiteral("no está disponible")), qPrintable(s.text));
    // Generando stays down, so a routine that could not start leaves no generation in progress.
    QVERIFY(!t.w().Generando);
}

void TestVentana::leerMuestraFinalizado()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    int lecturas = 0;
    // The routine is replaced by a counter, so the button must call it exactly once and then
    // report completion.
    t.w().complementos.cargarNovedades = [&](FrmQUVA&) { ++lecturas; };
    prompts.answers({Vb::OK});
    t.w().CmdLeer->click();
    QCOMPARE(lecturas, 1);
    QCOMPARE(prompts.lastText(), QStringLiteral("Proceso Finalizado"));
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al Operador"));
    QCOMPARE(prompts.last().icon, int(Vb::Information));
}

void TestVentana::grabarEntregas_data()
{
    // Rows are ticked by voucher number; the expected updates follow the list's order, not the
    // order given here.
    QTest::addColumn<QStringList>("tildados");  // the numbers of the ticked rows
    QTest::addColumn<QStringList>("sentencias");
    // Each update dates one voucher by type and number and carries "fechaentrega is null", so a
    // voucher already delivered keeps its date.
    const QString base = "update v_mv_cpte set fechaentrega = '" + hoy() + "' where tc = '";
    // Nothing ticked records nothing and leaves the lists: tst_resumenes covers it.
    QTest::newRow("two rows ticked, in list order")
        << QStringList{"0001-00000002", "0001-00000001"}
        << QStringList{base + "FA' and idcomprobante = '0001-00000001' and fechaentrega is null",
                       base + "RE' and idcomprobante = '0001-00000002' and fechaentrega is null"};
    // The key goes inside its literal: exactly that voucher is dated.
    QTest::newRow("a voucher number with an apostrophe")
        << QStringList{"0001-0000'008"}
        << QStringList{base + "FA' and idcomprobante = '0001-0000''008' and fechaentrega is null"};
}

void TestVentana::grabarEntregas()
{
    QFETCH(QStringList, tildados);
    QFETCH(QStringList, sentencias);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    // Adds a pending FA voucher whose number holds an apostrophe and whose delivery date is empty,
    // making four pending rows from 01/03/2004.
    t.base().comprobante({8, "FA", "0001-0000'008", "2004-03-08", "C003", "Martinez", "Sarmiento 3", "Alvear", "   2",
                          1, 1, 1, 1, QVariant()});
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    // Ticks each row whose column 1, the voucher number, is in the row's list.
    for (int i = 0; i < VentanaDePrueba::cuenta(t.w().ListView1); ++i) {
        if (tildados.contains(VentanaDePrueba::celda(t.w().ListView1, i, 1).data().toString()))
            VentanaDePrueba::tildar(t.w().ListView1, i, true);
    }
    // Statements are recorded only around GRABAR, so the later query adds none to the log.
    DB_Dll::instance().gSentencias.clear();
    DB_Dll::instance().gRegistrarSentencias = true;
    prompts.answers({Vb::OK});
    t.w().UtilBrix1->accion(QStringLiteral("GRABAR"))->trigger();
    DB_Dll::instance().gRegistrarSentencias = false;

    // Only the update statements are compared; any other statement GRABAR runs is ignored.
    QStringList actualizaciones;
    for (const QString& s : std::as_const(DB_Dll::instance().gSentencias))
        if (s.startsWith(QLatin1String("update")))
            actualizaciones << s;
    QCOMPARE(actualizaciones, sentencias);
    // The window is reset: lists empty, totals blank, the idle toolbar.
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    QCOMPARE(t.w().LblCpte->text(), QString());
    QVERIFY(t.w().UtilBrix1->habilitado(2));
    // The dispatcher is told how many vouchers were recorded, and nothing else.
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.lastText(), avisoGrabados(tildados.size()));
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al Operador"));
    QCOMPARE(prompts.last().icon, int(Vb::Information));
    // The next query lists the ticked vouchers among the delivered ones, dated today.
    t.w().CmdCargar->click();
    // With two of the four rows ticked, two stay pending.
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 4 - tildados.size());
    QStringList fechados;
    for (int i = 0; i < VentanaDePrueba::cuenta(t.w().ListView2); ++i) {
        // Column 10 is the delivery date; startsWith allows text after the day.
        if (VentanaDePrueba::celda(t.w().ListView2, i, 10).data().toString().startsWith(hoy()))
            fechados << VentanaDePrueba::celda(t.w().ListView2, i, 1).data().toString();
    }
    fechados.sort();
    tildados.sort();
    QCOMPARE(fechados, tildados);
    // The second query shows no message.
    QCOMPARE(prompts.count(), 1);
}

// Each row holds the answer given to the error prompt and the vouchers dated after the first
// GRABAR. The rows are handled in list order 1, 3, 2, and the failing read is on the middle one.
// Abort stops there, Ignore skips 3 and goes on to 2, and Retry reads 3 again, which then
// succeeds.
void TestVentana::grabarConFalla_data()
{
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QStringList>("fechados");
    QTest::newRow("Abort leaves the rest") << int(Vb::Abort) << QStringList{"0001-00000001"};
    QTest::newRow("Ignore skips the row") << int(Vb::Ignore) << QStringList{"0001-00000001", "0001-00000002"};
    QTest::newRow("Retry reads the row again")
        << int(Vb::Retry) << QStringList{"0001-00000001", "0001-00000002", "0001-00000003"};
}

void TestVentana::grabarConFalla()
{
    QFETCH(int, respuesta);
    QFETCH(QStringList, fechados);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // With the window's error routine removed, the failure goes to the database's own treatment
    // and its prompt.
    t.w().complementos.tratarErrorGrabacion = nullptr;
    QTreeView* lista = t.w().ListView1;
    // The model is parented to the list and replaces its model; the rows are added so that the
    // failing row 1 is voucher 0001-00000003.
    auto* falla = new ModeloQueFalla(lista);
    falla->encolumnar({"TC  ", "Nº Comprobante"}, {});
    falla->agregar(QStringLiteral("A1"), {"FA", "0001-00000001"}, true);
    falla->agregar(QStringLiteral("A3"), {"FA", "0001-00000003"}, true);
    falla->agregar(QStringLiteral("A2"), {"RE", "0001-00000002"}, true);
    falla->mostrar();
    lista->setModel(falla);
    for (int i = 0; i < 3; ++i)
        VentanaDePrueba::tildar(lista, i, true);
    // Only the first read of that cell fails.
    falla->fallos = 1;
    // Returns the sorted numbers of the dated vouchers among ids 1 to 3.
    auto entregados = [&t] {
        QStringList n = t.base().filas(
            QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL AND Id IN (1, 2, 3)"));
        n.sort();
        return n;
    };

    // The database's error treatment answers; the window is not reset while the flag is up.
    prompts.answers({respuesta});
    t.w().UtilBrix1_Comando(QStringLiteral("GRABAR"));
    QCOMPARE(prompts.count(), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("Type mismatch")));
    QCOMPARE(entregados(), fechados);
    // The error flag stays up and the list is not cleared.
    QVERIFY(t.w().ErrorGrabacion);
    QCOMPARE(VentanaDePrueba::cuenta(lista), 3);

    // Again without a field check: the dates are recorded, still no reset.
    t.w().UtilBrix1_Comando(QStringLiteral("GRABAR"));
    QCOMPARE(entregados(), (QStringList{"0001-00000001", "0001-00000002", "0001-00000003"}));
    QCOMPARE(VentanaDePrueba::cuenta(lista), 3);

    // Enter in a filter field runs the field check, which clears the flag.
    QVERIFY(activar(t.w()));
    t.campo(2)->setFocus();
    // Enter runs field 2's check.
    QTest::keyClick(t.campo(2), Qt::Key_Return);
    QVERIFY(!t.w().ErrorGrabacion);
    prompts.answers({Vb::OK});
    t.w().UtilBrix1_Comando(QStringLiteral("GRABAR"));
    // With the flag cleared, GRABAR resets the list.
    QCOMPARE(VentanaDePrueba::cuenta(lista), 0);
    // All three were dated by the GRABAR before: left as they were, and counted so.
    QCOMPARE(prompts.lastText(), avisoGrabados(0)
                                     + QStringLiteral("\n3 comprobantes tildados ya estaban entregados: se dejaron "
                                                      "como estaban"));
    Prompts::resetErrorShown();
}

void TestVentana::teclasDeLosCampos()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    // Enter moves along the tab order 0, 1, 2, 3, 6, 7, 4, 5.
    QList<int> recorrido{t.w().CampoActual};
    for (int i = 0; i < 7; ++i) {
        // Enter goes to whichever widget holds the focus, so the walk follows the window's own
        // moves; CampoActual records where it lands.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        recorrido << t.w().CampoActual;
    }
    QCOMPARE(recorrido, (QList<int>{0, 1, 2, 3, 6, 7, 4, 5}));
    // Up from field 5 goes back to field 4, the one before it in that order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), t.campo(4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), t.campo(5));

    // The field with the focus is cyan, the others white.
    QCOMPARE(t.campo(5)->palette().color(QPalette::Base), QColor(0, 255, 255));
    QCOMPARE(t.campo(4)->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Gaining the focus selects the text over the length of its trimmed text.
    t.campo(3)->setText(QStringLiteral("  12  "));
    t.campo(3)->setFocus();
    // "  12  " trims to "12", two characters, so the selection covers the first two characters:
    // the two leading blanks.
    QCOMPARE(t.campo(3)->selectedText(), QStringLiteral("  "));

    // Typing goes through the key filter and the field's maximum length.
    t.campo(1)->clear();
    t.campo(1)->setFocus();
    // The maximum length of 10 drops "xyz".
    QTest::keyClicks(t.campo(1), QStringLiteral("31/03/2004xyz"));
    QCOMPARE(t.campo(1)->text(), QStringLiteral("31/03/2004"));

    // The window passes its keys to the toolbar: F5 is CANCELAR.
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 3);
    QVERIFY(activar(t.w()));  // the progress window took the activation with it
    t.campo(6)->setFocus();
    // F5 pressed in field 6 reaches the toolbar.
    QTest::keyClick(t.campo(6), Qt::Key_F5);
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    // Cancelling puts the focus back on field 0.
    QCOMPARE(QApplication::focusWidget(), t.campo(0));
}

void TestVentana::consultarFecha_data()
{
    // A picked date enters the field and the focus moves on to field 1; a cancelled calendar keeps
    // the text, and the focus stays on field 0.
    QTest::addColumn<QDate>("elegida");  // invalid: the calendar is cancelled
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("foco");
    QTest::newRow("a date picked") << QDate(2004, 3, 15) << "15/03/2004" << 1;
    QTest::newRow("calendar cancelled") << QDate() << "01/01/2004" << 0;
}

void TestVentana::consultarFecha()
{
    QFETCH(QDate, elegida);
    QFETCH(QString, texto);
    QFETCH(int, foco);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    t.campo(0)->setText(QStringLiteral("01/01/2004"));
    t.campo(0)->setFocus();
    QVERIFY(t.campo(0)->hasFocus());
    // Replaces the calendar with a fixed answer, which is restored right after F3 so that no later
    // test meets it.
    Utiles::setFechaScriptedAnswer([elegida]() -> std::optional<QDate> {
        if (elegida.isValid())
            return elegida;
        return std::nullopt;
    });
    // F3 in a date field opens the date prompt.
    QTest::keyClick(t.campo(0), Qt::Key_F3);
    Utiles::setFechaScriptedAnswer(sinCalendario);
    // The date goes into the field, then the field is left as with Enter.
    QCOMPARE(t.campo(0)->text(), texto);
    QCOMPARE(QApplication::focusWidget(), t.campo(foco));
}

void TestVentana::consultarTabla()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    QStringList pedidas;
    // The lookup routine records each tag asked for and answers "  7 " with blanks, to show that
    // the field trims it.
    t.w().complementos.consultarTabla = [&](FrmQUVA&, const QString& tag) {
        pedidas << tag;
        return QStringLiteral("  7 ");
    };
    // A zone field has no lookup: CONSULTAR does nothing there.
    t.campo(6)->setFocus();
    // Field 6 has no tag, so the routine is never called.
    t.w().UtilBrix1_Comando(QStringLiteral("CONSULTAR"));
    QVERIFY(pedidas.isEmpty());
    QCOMPARE(t.campo(6)->text(), QString());
    // A seller field gets the code chosen, trimmed, and is left as with Enter.
    t.campo(2)->setFocus();
    QCOMPARE(t.w().CampoActual, 2);
    // Triggering the toolbar action works like the command: field 2 asks for v_ta_vendedores.
    t.w().UtilBrix1->accion(QStringLiteral("CONSULTAR"))->trigger();
    QCOMPARE(pedidas, QStringList{"v_ta_vendedores"});
    QCOMPARE(t.campo(2)->text(), QStringLiteral("7"));
    // Leaving the field as with Enter moves the focus to field 3.
    QCOMPARE(QApplication::focusWidget(), t.campo(3));
}

void TestVentana::cancelar()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    QVERIFY(activar(t.w()));  // the progress window took the activation with it
    t.campo(4)->setFocus();
    // CANCELAR from field 4 clears both lists and the totals and returns the toolbar to idle.
    t.w().UtilBrix1->accion(QStringLiteral("CANCELAR"))->trigger();
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView2), 0);
    QCOMPARE(t.w().LblImporte->text(), QString());
    QCOMPARE(QApplication::focusWidget(), t.campo(0));
    QCOMPARE(barra(t.w().UtilBrix1, {1, 2, 3}), QStringLiteral("010"));
    // The filters typed stay.
    QCOMPARE(t.campo(0)->text(), QStringLiteral("01/03/2004"));
}

void TestVentana::planilla()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    // Records the top-level widgets present before the action, so the new sheet is the visible one
    // missing from this list.
    const QWidgetList antes = QApplication::topLevelWidgets();
    // Offered in the idle state: the voucher view in the spreadsheet view, titled "Repartos".
    QAction* accion = t.w().UtilBrix1->accion(QStringLiteral("PLANILLA"));
    QVERIFY(accion->isEnabled());
    accion->trigger();
    QWidget* hoja = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!antes.contains(w) && w->isVisible())
            hoja = w;
    QVERIFY(hoja);
    QVERIFY2(hoja->windowTitle().contains(QStringLiteral("Repartos")), qPrintable(hoja->windowTitle()));
    // Opening the sheet shows no message.
    QCOMPARE(prompts.count(), 0);
    // The sheet is closed here so that it does not outlive the test.
    hoja->close();
}

void TestVentana::fallaEnUnManejador()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    // An AppError from the reading routine must come out as a critical message with the Spanish
    // text "Permiso denegado".
    t.w().complementos.cargarNovedades = [](FrmQUVA&) {
        throw AppError(ErrNum::PermissionDenied, QStringLiteral("Permission denied"), QStringLiteral("ClientesHH.txt"));
    };
    // A std::runtime_error from the lookup is shown with its own text.
    t.w().complementos.consultarTabla = [](FrmQUVA&, const QString&) -> QString { throw std::runtime_error("lookup"); };
    // A failure no routine handled is shown, and the window goes on.
    prompts.answers({Vb::OK, Vb::OK, Vb::OK});
    QTest::mouseClick(t.w().CmdLeer, Qt::LeftButton);
    QCOMPARE(prompts.count(), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("Permiso denegado")));
    QCOMPARE(prompts.last().icon, int(Vb::Critical));
    t.campo(2)->setFocus();
    QCOMPARE(t.w().CampoActual, 2);
    // F3 in the seller field reaches the throwing lookup.
    QTest::keyClick(t.campo(2), Qt::Key_F3);
    QCOMPARE(prompts.count(), 2);
    QVERIFY(prompts.lastText().contains(QStringLiteral("lookup")));
    // The window still reacts after both failures: Synchronise shows its own message.
    QTest::mouseClick(t.w().CmdSincronizar, Qt::LeftButton);
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Atencion!"));
    QVERIFY(t.w().isVisible());
    Prompts::resetErrorShown();
}

// A database without the voucher view: one message at the start, and the window is not
// loaded, instead of one failed statement after another.
void TestVentana::baseSinLasTablas()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    // Dropping the view removes what the load needs.
    t.base().ejecutar(QStringLiteral("DROP TABLE V_MV_CPTE"));
    prompts.answers({Vb::OK});
    // abrir() returns false when the load stops.
    QVERIFY(!t.abrir());
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al Operador"));
    QVERIFY2(prompts.lastText().contains(QStringLiteral("Faltan: V_MV_CPTE.")), qPrintable(prompts.lastText()));
    // The message names the database file's path.
    QVERIFY2(prompts.lastText().contains(t.base().path()), qPrintable(prompts.lastText()));
    QVERIFY(!t.w().isVisible());
    // Nothing was loaded into the list.
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), 0);
}

// The widget tests need a full QApplication.
QTEST_MAIN(TestVentana)
#include "tst_ventana.moc"
