// The tree lookup dialog on a SQLite file: the levels from the code lengths, checking a
// node, the node search, F5, accept with the table lookups, check lists and cancel.
#include "BaseConsultas.h"
#include "Lib_FrmCons3Tree.h"
#include "ScriptedPrompts.h"
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
const QString Familias = QStringLiteral("select IDFAMILIA, Descripcion from V_TA_FAMILIAS order by IDFAMILIA");

// The tree as lines, each node's text indented by its depth.
QStringList dibujo(const QTreeWidget* arbol)
{
    // Walks the tree in pre-order and counts parents for the indent, so the root "Consulta..." has
    // none and "0101 - Gaseosas" under "01 - Bebidas" gets two spaces; the const_cast is there
    // because QTreeWidgetItemIterator takes a non-const tree.
    QStringList lineas;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(arbol)); *it; ++it) {
        int nivel = 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++nivel;
        lineas << QString(nivel, QLatin1Char(' ')) + (*it)->text(0);
    }
    return lineas;
}

// Gives the current node's text only when that node is also selected, and an empty string
// otherwise, which is how a search that matches no row is told apart.
QString elegido(const Lib_FrmCons3Tree& d)
{
    const QTreeWidgetItem* n = d.TreeV->currentItem();
    return n && n->isSelected() ? n->text(0) : QString();
}
}  // namespace

class TestFrmCons3Tree : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseConsultas> m_base;
    std::unique_ptr<Lib_FrmCons3Tree> m_d;

    // Replaces any earlier dialog, and sets the statement, returned field and check boxes before
    // Form_Load, which builds the tree from them. The dialog is then made the active window so
    // that simulated keys reach the search combo.
    Lib_FrmCons3Tree& abrir(const QString& sql, const QString& devuelto = QString(), bool marcas = false)
    {
        m_d = std::make_unique<Lib_FrmCons3Tree>();
        m_d->SQL = sql;
        m_d->CampoDevuelto = devuelto;
        m_d->CheckBoxes = marcas;
        m_d->Form_Load();
        m_d->show();
        QApplication::setActiveWindow(m_d.get());
        if (!QTest::qWaitForWindowActive(m_d.get()))
            QTest::qFail("the dialog did not become active", __FILE__, __LINE__);
        return *m_d;
    }

    // Each row is "code|description" and must contain a '|', because the second part is read
    // without a check.
    void familias(const QStringList& filas)
    {
        for (const QString& f : filas) {
            const QStringList partes = f.split(QLatin1Char('|'));
            m_base->ejecutar(QStringLiteral("INSERT INTO V_TA_FAMILIAS VALUES (?, ?)"), {partes[0], partes[1]});
        }
    }

private slots:
    // Each test function gets a freshly opened database, so rows inserted by one test are not seen
    // by the next.
    void init()
    {
        m_base = std::make_unique<BaseConsultas>();
        m_base->abrir();
    }
    void cleanup()
    {
        // The dialog is destroyed before the database it was loaded from.
        m_d.reset();
        m_base.reset();
    }

    // Each row gives the table rows and the expected drawing; nesting follows code length, and
    // "sube dos niveles" checks that after the depth-3 code 010201 the tree climbs back two levels
    // to put 02 beside 01.
    void niveles_data()
    {
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QStringList>("arbol");
        QTest::newRow("dos niveles") << QStringList{"01|Bebidas", "0101|Gaseosas", "0102|Aguas", "02|Lacteos"}
                                     << QStringList{"Consulta...", " 01 - Bebidas", "  0101 - Gaseosas", "  0102 - Aguas",
                                                    " 02 - Lacteos"};
        QTest::newRow("sube dos niveles")
            << QStringList{"01|Bebidas", "0101|Gaseosas", "0102|Aguas", "010201|Mineral", "02|Lacteos", "03|Almacen"}
            << QStringList{"Consulta...", " 01 - Bebidas", "  0101 - Gaseosas", "  0102 - Aguas", "   010201 - Mineral",
                           " 02 - Lacteos", " 03 - Almacen"};
        QTest::newRow("sin filas") << QStringList{} << QStringList{"Consulta..."};
    }
    void niveles()
    {
        QFETCH(QStringList, filas);
        QFETCH(QStringList, arbol);
        familias(filas);
        Lib_FrmCons3Tree& d = abrir(Familias);
        QCOMPARE(dibujo(d.TreeV), arbol);
        // The root is expanded, has an empty code and carries the window title as its text.
        QVERIFY(d.TreeV->topLevelItem(0)->isExpanded());
        QCOMPARE(Lib_FrmCons3Tree::codigo(d.TreeV->topLevelItem(0)), QString());
        QCOMPARE(d.windowTitle(), QStringLiteral("Consulta..."));
    }

    // A second node of the same code goes through the error dialog; Ignore goes on.
    void claveRepetida()
    {
        // The single prompt is answered with Ignore: the second '01' row is dropped, the first
        // description "Uno" is kept and '02' is still added.
        ScriptedPrompts prompts;
        prompts.answers({Vb::Ignore});
        Lib_FrmCons3Tree& d = abrir(QStringLiteral("SELECT '01', 'Uno' UNION ALL SELECT '01', 'Otro' UNION ALL SELECT '02', 'Dos'"));
        QCOMPARE(dibujo(d.TreeV), (QStringList{"Consulta...", " 01 - Uno", " 02 - Dos"}));
        QCOMPARE(prompts.count(), 1);
        QVERIFY(prompts.lastText().contains(QStringLiteral("ArmarTreeVAutomatico")));
    }

    // Node keys are "A" plus the code, and the root key is "A" alone.
    void marcarUnNodo()
    {
        familias({"01|Bebidas", "0101|Gaseosas", "010101|Cola", "01010101|Light", "0101010101|Lata", "0102|Aguas",
                  "02|Lacteos"});
        Lib_FrmCons3Tree& d = abrir(Familias, QStringLiteral("IDFAMILIA"), true);
        // Checking a node checks every descendant at any depth but not its siblings, so 0102 is
        // marked while 02 is not.
        d.nodo(QStringLiteral("A01"))->setCheckState(0, Qt::Checked);
        QStringList marcados;
        for (QTreeWidgetItemIterator it(d.TreeV, QTreeWidgetItemIterator::Checked); *it; ++it)
            marcados << Lib_FrmCons3Tree::codigo(*it);
        // The expected list leaves out the ten-character code 0101010101, so that row is not
        // expected among the checked nodes.
        QCOMPARE(marcados, (QStringList{"01", "0101", "010101", "01010101", "0102"}));
        // Unchecking a node clears its descendants but leaves its checked parent as it was.
        d.nodo(QStringLiteral("A0101"))->setCheckState(0, Qt::Unchecked);
        QCOMPARE(d.nodo(QStringLiteral("A01010101"))->checkState(0), Qt::Unchecked);
        QCOMPARE(d.nodo(QStringLiteral("A01"))->checkState(0), Qt::Checked);
    }

    // Typing selects the first node whose code or description matches, regardless of case; "Con"
    // matches only the root text, and since the root is not a row nothing is selected.
    void busquedaDeNodo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nodo");
        QTest::newRow("codigo") << "01" << "01 - Bebidas";
        QTest::newRow("codigo mas largo") << "0102" << "0102 - Aguas";
        QTest::newRow("descripcion") << "Gas" << "0101 - Gaseosas";
        QTest::newRow("descripcion en otro caso") << "LAC" << "02 - Lacteos";
        QTest::newRow("la raiz no es fila") << "Con" << "";
    }
    void busquedaDeNodo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, nodo);
        familias({"01|Bebidas", "0101|Gaseosas", "0102|Aguas", "02|Lacteos"});
        Lib_FrmCons3Tree& d = abrir(Familias);
        QTest::keyClicks(d.CmbSearch, texto);
        QCOMPARE(elegido(d), nodo);
        // PageDown in the search combo hands focus to the tree.
        QTest::keyClick(d.CmbSearch, Qt::Key_PageDown);
        QCOMPARE(QApplication::focusWidget(), d.TreeV);
    }

    void nuevaBusqueda()
    {
        familias({"01|Bebidas", "0101|Gaseosas", "0102|Aguas", "02|Lacteos"});
        Lib_FrmCons3Tree& d = abrir(Familias);
        // Before any search, the current statement is exactly the one given to the dialog.
        QCOMPARE(d.sqlActual(), Familias);
        // F5 inserts a like condition on Descripcion before the order by, doubling single quotes
        // so that a'gu becomes '%a''gu%'. The first condition uses where, later ones use and, and
        // the combo is cleared afterwards.
        QTest::keyClicks(d.CmbSearch, QStringLiteral("a'gu"));
        QTest::keyClick(d.CmbSearch, Qt::Key_F5);
        QCOMPARE(d.SQL, QStringLiteral("select IDFAMILIA, Descripcion from V_TA_FAMILIAS  where Descripcion like '%a''gu%' "
                                       "order by IDFAMILIA"));
        QCOMPARE(dibujo(d.TreeV), QStringList{"Consulta..."});
        QTest::keyClicks(d.CmbSearch, QStringLiteral("s"));
        QTest::keyClick(d.CmbSearch, Qt::Key_F5);
        QCOMPARE(d.SQL, QStringLiteral("select IDFAMILIA, Descripcion from V_TA_FAMILIAS  where Descripcion like '%a''gu%' "
                                       " and Descripcion like '%s%' order by IDFAMILIA"));
        QCOMPARE(d.CmbSearch->currentText(), QString());
        // A new search rebuilds the tree from the statement with its conditions.
        m_base->ejecutar(QStringLiteral("INSERT INTO V_TA_FAMILIAS VALUES ('03', 'A''guas')"));
        QTest::mouseClick(d.CmdNueva, Qt::LeftButton);
        QCOMPARE(dibujo(d.TreeV), (QStringList{"Consulta...", " 03 - A'guas"}));
    }

    // A row names the returned field, the statement, the key of the node to make current and the
    // value expected in ValorDevuelto after accepting.
    void aceptarUnNodo_data()
    {
        QTest::addColumn<QString>("devuelto");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::newRow("familia") << "IDFAMILIA" << Familias << "A0101" << "0101";
        // The returned field is matched regardless of case, and the root returns an empty value.
        QTest::newRow("familia en otro caso") << "idFamilia" << Familias << "A02" << "02";
        QTest::newRow("raiz") << "IDFAMILIA" << Familias << "A" << "";
        QTest::newRow("posicion") << "IDPOSICION" << "select IDPOSICION, DESCRIPCION from MA_POSICIONES order by 1" << "AP1"
                                  << "P1";
        QTest::newRow("centro de costo") << "CODIGO" << "select CODIGO, DESCRIPCION from TA_CCOSTO order by 1" << "A10"
                                         << "10";
        // With CODIGO, the code 01, which TA_CCOSTO does not hold, is expected to give an empty
        // value; an unhandled field such as NOMBRE leaves the earlier value untouched.
        QTest::newRow("centro de costo ausente") << "CODIGO" << Familias << "A01" << "";
        QTest::newRow("otro campo, sin cambio") << "NOMBRE" << Familias << "A01" << "anterior";
    }
    void aceptarUnNodo()
    {
        QFETCH(QString, devuelto);
        QFETCH(QString, sql);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        familias({"01|Bebidas", "0101|Gaseosas", "02|Lacteos"});
        m_base->ejecutar(QStringLiteral("INSERT INTO MA_POSICIONES VALUES ('P1', 'Estante')"));
        m_base->ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO VALUES ('10', 'Ventas')"));
        Lib_FrmCons3Tree& d = abrir(sql, devuelto);
        d.ValorDevuelto = QStringLiteral("anterior");
        d.TreeV->setCurrentItem(d.nodo(clave));
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        // Accepting hides the dialog.
        QVERIFY(!d.isVisible());
        QCOMPARE(d.ValorDevuelto.toString(), valor);
    }

    // consultaTabla tells whether accepting must run a statement; only IDPOSICION does, and it
    // keeps just the checked codes present in MA_POSICIONES.
    void aceptarMarcados_data()
    {
        QTest::addColumn<QString>("devuelto");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<bool>("consultaTabla");
        // IDFAMILIA and Codigo return every checked code in tree order without a query; the root
        // and the unchecked 02 are excluded.
        QTest::newRow("familias sin consulta") << "IDFAMILIA" << QVariantList{"01", "0101", "P9"} << false;
        QTest::newRow("codigos") << "Codigo" << QVariantList{"01", "0101", "P9"} << false;
        QTest::newRow("posiciones que existen") << "IDPOSICION" << QVariantList{"0101"} << true;
        QTest::newRow("otro campo") << "NOMBRE" << QVariantList{} << false;
    }
    void aceptarMarcados()
    {
        QFETCH(QString, devuelto);
        QFETCH(QVariantList, valores);
        QFETCH(bool, consultaTabla);
        familias({"01|Bebidas", "0101|Gaseosas", "02|Lacteos", "P9|Otras"});
        m_base->ejecutar(QStringLiteral("INSERT INTO MA_POSICIONES VALUES ('0101', 'Estante')"));
        Lib_FrmCons3Tree& d = abrir(Familias, devuelto, true);
        // The root checks everything below it; it has no code of its own.
        d.nodo(QStringLiteral("A"))->setCheckState(0, Qt::Checked);
        d.nodo(QStringLiteral("A02"))->setCheckState(0, Qt::Unchecked);
        // The statement log is cleared so that only statements run by accepting are counted.
        DB_Dll::instance().gSentencias.clear();
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        QCOMPARE(d.Valores.value_or(QVariantList{QStringLiteral("<none>")}), valores);
        QCOMPARE(!DB_Dll::instance().gSentencias.isEmpty(), consultaTabla);
    }

    void cancelar()
    {
        familias({"01|Bebidas"});
        Lib_FrmCons3Tree& d = abrir(Familias, QStringLiteral("IDFAMILIA"));
        d.ValorDevuelto = QStringLiteral("anterior");
        d.TreeV->setCurrentItem(d.nodo(QStringLiteral("A01")));
        // Cancelling hides the dialog, clears ValorDevuelto to an invalid value and leaves Valores
        // unset, whatever node was current.
        QTest::mouseClick(d.CmdCancelar, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QVERIFY(!d.ValorDevuelto.isValid());
        QVERIFY(!d.Valores.has_value());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need, and the moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestFrmCons3Tree)
#include "tst_frmcons3tree.moc"
