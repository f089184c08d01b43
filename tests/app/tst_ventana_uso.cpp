// The main window as a dispatcher uses it every day: from the keyboard, at its design
// size and larger, with columns wide enough for what they show, sorted as Spanish
// readers expect, and with message boxes that show their titles.
#include "ModeloLista.h"
#include "Progreso.h"
#include "ScriptedPrompts.h"
#include "UtilBrix.h"
#include "Utiles.h"
#include "VentanaDePrueba.h"
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
const QSize TamanoDiseno(596, 410);

[[nodiscard]] bool activar(QWidget& w)
{
    w.show();
    w.raise();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// Every control of the window's design, whichever tab holds it.
QList<QWidget*> controles(FrmQUVA& w)
{
    QList<QWidget*> c{w.UtilBrix1, w.CmdCargar, w.ListView1, w.CmdGenerar, w.CmdSincronizar, w.CmdLeer,
                      w.ListView2, w.Label3, w.MSFlexGrid1, w.Label14, w.LstCpte, w.TxtTitulo,
                      w.LblTotales, w.LblCpte, w.LblBultos, w.LblKilos, w.LblM3, w.LblImporte};
    for (const auto& grupo : {QList<QWidget*>(w.txtfields.begin(), w.txtfields.end()),
                              QList<QWidget*>(w.lblFields.begin(), w.lblFields.end()),
                              QList<QWidget*>(w.Label4.begin(), w.Label4.end()),
                              QList<QWidget*>(w.OptOrden.begin(), w.OptOrden.end()),
                              QList<QWidget*>(w.lblTitulosTotales.begin(), w.lblTitulosTotales.end())})
        c += grupo;
    return c;
}

QRect enVentana(QWidget* c)
{
    return QRect(c->mapTo(c->window(), QPoint(0, 0)), c->size());
}

// Why a control is not shown whole: cut by a container, or smaller than its text.
QString corte(QWidget* c)
{
    for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
        const QRect r(c->mapTo(p, QPoint(0, 0)), c->size());
        if (!p->rect().contains(r))
            return QStringLiteral("cut by %1").arg(p->objectName());
        if (p->isWindow())
            break;
    }
    const QSize minimo = c->minimumSizeHint();
    if (c->hasHeightForWidth() && c->height() < c->heightForWidth(c->width()))
        return QStringLiteral("too low for its text");
    if (!c->hasHeightForWidth() && (c->width() < minimo.width() || c->height() < minimo.height()))
        return QStringLiteral("smaller than its text (%1x%2 < %3x%4)")
            .arg(c->width()).arg(c->height()).arg(minimo.width()).arg(minimo.height());
    return QString();
}
}  // namespace

class TestVentanaUso : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Utiles::setFechaScriptedAnswer([]() -> std::optional<QDate> { return std::nullopt; });
    }
    void tildesYGrabarConTeclado();
    void teclaDeAccesoSinDestino();
    void ordenEspanol_data();
    void ordenEspanol();
    void disenoSinSuperposicion();
    void anchoTrasConsulta();
    void avisoMuestraSuTitulo();
};

void TestVentanaUso::tildesYGrabarConTeclado()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    QTest::keyClick(t.campo(0), Qt::Key_E, Qt::AltModifier);  // "&Ejecutar Consulta >>>"
    QTRY_COMPARE(VentanaDePrueba::columna(t.w().ListView1, 1),
                 (QStringList{"0001-00000001", "0001-00000003", "0001-00000002"}));
    QVERIFY(activar(t.w()));  // the progress window took the activation with it

    QTreeView* lista = t.w().ListView1;
    lista->setFocus();
    auto tildadas = [lista] {
        QStringList n;
        for (int i = 0; i < VentanaDePrueba::cuenta(lista); ++i)
            if (VentanaDePrueba::celda(lista, i, 0).data(Qt::CheckStateRole) == Qt::Checked)
                n << VentanaDePrueba::celda(lista, i, 1).data().toString();
        return n;
    };
    // Space ticks the current row and unticks it again, whichever column is current.
    QTest::keyClick(lista, Qt::Key_Home);
    QTest::keyClick(lista, Qt::Key_Space);
    QCOMPARE(tildadas(), QStringList{"0001-00000001"});
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Right);
    QTest::keyClick(lista, Qt::Key_Space);
    QCOMPARE(tildadas(), (QStringList{"0001-00000001", "0001-00000003"}));
    QTest::keyClick(lista, Qt::Key_Space);
    QCOMPARE(tildadas(), QStringList{"0001-00000001"});
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Space);
    QCOMPARE(tildadas(), (QStringList{"0001-00000001", "0001-00000002"}));

    // F2 records them under a wait cursor and the progress window, then says how many.
    QList<bool> esperando;
    Progreso::setCancelHook([&esperando](int) {
        esperando << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        return false;
    });
    prompts.answers({Vb::OK});
    QTest::keyClick(lista, Qt::Key_F2);
    Progreso::setCancelHook(nullptr);
    QCOMPARE(esperando, (QList<bool>{true, true}));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(prompts.lastText(), QStringLiteral("2 comprobantes registrados como entregados"));
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al Operador"));
    QStringList fechados = t.base().filas(
        QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL AND Id IN (1, 2, 3)"));
    fechados.sort();
    QCOMPARE(fechados, (QStringList{"0001-00000001", "0001-00000002"}));
    QCOMPARE(VentanaDePrueba::cuenta(lista), 0);
}

void TestVentanaUso::teclaDeAccesoSinDestino()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    QVERIFY(activar(t.w()));
    // On the delivered tab no visible control answers Alt+S ("2:(*)  &Sincronizar" is
    // on the pending tab): the field keeps its text.
    t.w().SSTab1->setCurrentIndex(1);
    t.campo(3)->setFocus();
    t.campo(3)->setText(QStringLiteral("0002"));
    QTest::keyClick(t.campo(3), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(t.campo(3)->text(), QStringLiteral("0002"));
    QCOMPARE(prompts.count(), 0);
    // Plain letters still type, and a visible control's access key still works.
    QTest::keyClick(t.campo(3), Qt::Key_End);
    QTest::keyClick(t.campo(3), Qt::Key_9);
    QCOMPARE(t.campo(3)->text(), QStringLiteral("00029"));
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.campo(3)->clear();
    QTest::keyClick(t.campo(3), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(t.w().LblCpte->text(), QStringLiteral("3"));
}

void TestVentanaUso::ordenEspanol_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("primero");  // in increasing order
    QTest::addColumn<QString>("segundo");
    QTest::newRow("accent does not decide before the letters") << 4 << "Álvarez" << "Torres";
    QTest::newRow("á sorts as a") << 4 << "Sánchez" << "Suárez";
    QTest::newRow("i before t, accent or not") << 4 << "María" << "Martín";
    QTest::newRow("case does not decide before the letters") << 4 << "alvarez" << "Benítez";
    QTest::newRow("a number column by value") << 6 << "9" << "10";
    QTest::newRow("amounts by value") << 5 << "       9.50" << "     100.00";
    QTest::newRow("dates by date, not day first") << 2 << "04/11/2026" << "03/12/2026";
    QTest::newRow("dates across a new year") << 2 << "31/12/2025" << "01/01/2026";
    QTest::newRow("delivery moments by date and time") << 10 << "30/11/2026 23:00:00" << "01/12/2026 08:00:00";
    QTest::newRow("not delivered before delivered") << 10 << "" << "01/12/2026 08:00:00";
}

void TestVentanaUso::ordenEspanol()
{
    QFETCH(int, columna);
    QFETCH(QString, primero);
    QFETCH(QString, segundo);
    FrmQUVA w;
    w.Encolumnar(w.ListView1);
    ModeloLista* m = FrmQUVA::modelo(w.ListView1);
    auto fila = [columna](const QString& texto) {
        QStringList celdas(11);
        celdas[columna] = texto;
        return celdas;
    };
    // Two rows with the first text, listed apart: ties keep the statement's order.
    m->agregar(QStringLiteral("A1"), fila(primero), true);
    m->agregar(QStringLiteral("A2"), fila(segundo), true);
    m->agregar(QStringLiteral("A3"), fila(primero), true);
    m->mostrar();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto claves = [&w] {
        QStringList c;
        for (int i = 0; i < VentanaDePrueba::cuenta(w.ListView1); ++i)
            c << VentanaDePrueba::celda(w.ListView1, i, 0).data(Qt::UserRole).toString();
        return c;
    };
    auto clic = [&w, columna] {
        QHeaderView* h = w.ListView1->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, 5));
    };
    clic();  // the first click sorts decreasing
    QCOMPARE(claves(), (QStringList{"A2", "A1", "A3"}));
    QCOMPARE(w.ListView1->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    clic();
    QCOMPARE(claves(), (QStringList{"A1", "A3", "A2"}));
    QCOMPARE(w.ListView1->header()->sortIndicatorSection(), columna);
}

void TestVentanaUso::disenoSinSuperposicion()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    for (int i = 3; i <= 16; ++i)
        t.base().vendedor(QStringLiteral("%1").arg(i, 4), QStringLiteral("Vendedor Número %1").arg(i));
    QVERIFY(t.abrir());
    FrmQUVA& w = t.w();
    QVERIFY(activar(w));
    QCOMPARE(w.size(), TamanoDiseno);
    for (int pestana = 0; pestana < w.SSTab1->count(); ++pestana) {
        w.SSTab1->setCurrentIndex(pestana);
        QApplication::processEvents();
        QList<QWidget*> visibles;
        for (QWidget* c : controles(w))
            if (c->isVisible())
                visibles << c;
        for (QWidget* c : std::as_const(visibles)) {
            const QString motivo = corte(c);
            QVERIFY2(motivo.isEmpty(), qPrintable(QStringLiteral("tab %1: %2 %3").arg(pestana).arg(c->objectName(), motivo)));
            for (QWidget* otro : std::as_const(visibles))
                QVERIFY2(c == otro || !enVentana(c).intersects(enVentana(otro)),
                         qPrintable(QStringLiteral("tab %1: %2 overlaps %3").arg(pestana).arg(c->objectName(), otro->objectName())));
        }
    }
    // The sellers' grid shows a row or more and scrolls to the last seller.
    QTableWidget* g = w.MSFlexGrid1;
    QCOMPARE(g->rowCount(), 16);
    QVERIFY(g->viewport()->height() >= 2 * g->rowHeight(0));
    g->scrollToBottom();
    QApplication::processEvents();
    QVERIFY(g->viewport()->rect().contains(g->visualRect(g->model()->index(15, 0))));
    // The browse button sits inside the grid, at the end of the folder's cell.
    g->setFocus();
    g->setCurrentCell(15, 1);
    QVERIFY(w.CmdBuscar2->isVisible());
    const QRect boton = enVentana(w.CmdBuscar2);
    QVERIFY2(QRect(g->viewport()->mapTo(&w, QPoint(0, 0)), g->viewport()->size()).contains(boton),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(boton.x()).arg(boton.y()).arg(boton.width()).arg(boton.height())));
}

void TestVentanaUso::anchoTrasConsulta()
{
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    t.base().comprobante({8, "FA", "0001-00000008", "2004-03-08", "C009", "Distribuidora Patagónica del Atlántico Sur",
                          "Avenida Corrientes 1234", "Villa Ilíilli Lilli Ilillí", "   2", 326610.75, 1500.5, 1234, 12.5,
                          QVariant()});
    // Fewer letters, but wider ones: the column must fit these.
    t.base().comprobante({9, "RE", "0001-00000009", "2004-03-09", "C010", "Mendez", "Mitre 1", "MMMMMMMMMMMMMMMMMM",
                          "   2", 1, 1, 1, 1, QVariant()});
    QVERIFY(t.abrir());
    FrmQUVA& w = t.w();
    QVERIFY(activar(w));
    const QSize antes = w.size();
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    w.CmdCargar->click();
    QApplication::processEvents();
    QCOMPARE(VentanaDePrueba::cuenta(w.ListView1), 5);
    // The window keeps its size and can still be brought back to its design size.
    QCOMPARE(w.size(), antes);
    QVERIFY(w.minimumSizeHint().width() <= TamanoDiseno.width());
    QVERIFY(w.minimumSizeHint().height() <= TamanoDiseno.height());
    // Every cell fits its column whole; the number columns are right-aligned.
    for (QTreeView* lista : {w.ListView1, w.ListView2}) {
        for (int i = 0; i < VentanaDePrueba::cuenta(lista); ++i) {
            for (int c = 0; c < lista->model()->columnCount(); ++c) {
                const QModelIndex celda = VentanaDePrueba::celda(lista, i, c);
                QVERIFY2(lista->sizeHintForIndex(celda).width() <= lista->columnWidth(c),
                         qPrintable(lista->objectName() + ": " + celda.data().toString()));
            }
        }
    }
    for (int c : {5, 6})
        QCOMPARE(VentanaDePrueba::celda(w.ListView1, 0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                     & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
    QCOMPARE(VentanaDePrueba::celda(w.ListView1, 0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                 & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
    // The amount total is shown whole.
    QLabel* importe = w.LblImporte;
    QVERIFY2(importe->contentsRect().width() >= importe->fontMetrics().horizontalAdvance(importe->text()),
             qPrintable(importe->text()));
    // The user may still narrow a column.
    w.ListView1->header()->resizeSection(4, 40);
    QCOMPARE(w.ListView1->columnWidth(4), 40);

    // Made larger, the lists and the grid take the room; made small again, it goes back.
    const QSize lista = w.ListView1->size();
    w.resize(900, 650);
    QApplication::processEvents();
    QVERIFY(w.ListView1->width() > lista.width() + 250);
    QVERIFY(w.ListView1->height() > lista.height() + 200);
    w.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    const QSize grillaGrande = w.MSFlexGrid1->size();
    w.resize(TamanoDiseno);
    QApplication::processEvents();
    QCOMPARE(w.size(), TamanoDiseno);
    QVERIFY(w.MSFlexGrid1->height() < grillaGrande.height() - 200);
}

void TestVentanaUso::avisoMuestraSuTitulo()
{
    // Real boxes, answered by a click as soon as they show.
    const Prompts::Mode antes = Prompts::mode();
    Prompts::setMode(Prompts::Mode::Gui);
    int ancho = 0;
    QString titulo;
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(caja);
        ancho = caja->width();
        titulo = caja->windowTitle();
        caja->button(QMessageBox::Ok)->click();
    });
    Prompts::MsgBox(QStringLiteral("Proceso Finalizado"), Vb::OKOnly + Vb::Information,
                    QStringLiteral("Aviso al Operador"));
    Prompts::setMode(antes);
    QCOMPARE(titulo, QStringLiteral("Aviso al Operador"));
    // Room for the title, even in a frame's larger bold letters, beside the frame's buttons.
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.2);
    QVERIFY2(ancho >= QFontMetrics(negrita).horizontalAdvance(titulo) + 100, qPrintable(QString::number(ancho)));
}

QTEST_MAIN(TestVentanaUso)
#include "tst_ventana_uso.moc"
