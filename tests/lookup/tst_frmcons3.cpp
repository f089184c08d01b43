// The list lookup dialog driven through its real widgets on a SQLite file: the
// incremental search, F5 searches and "&Nueva Busqueda", check boxes, quantities, stock
// colours, saved and computed column widths, header sorting, accept, cancel and the
// stock shortage record.
#include "BaseConsultas.h"
#include "Lib_FrmCons3.h"
#include "ScriptedPrompts.h"
#include "VbText.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QScrollBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

namespace {
// The statement the lookup request builds for VT_CLIENTES, so these tests start the dialog the way
// the request starts it.
const QString Clientes = QStringLiteral(
    "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL");
// No TOP and no WHERE, so both the limit notice and the search that must add its own WHERE can be
// tested.
const QString Vendedores = QStringLiteral("SELECT NOMBRE, IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE");
const QString Stock = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");

// Unlike a plain current item, this requires the row to be selected too, so a search that only
// moves the current row does not count as choosing it.
QString elegida(const Lib_FrmCons3& d)
{
    const QTreeWidgetItem* fila = d.ListView1->currentItem();
    return fila && fila->isSelected() ? fila->text(0) : QString();
}

QStringList columna(const Lib_FrmCons3& d, int c)
{
    QStringList textos;
    for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
        textos << d.ListView1->topLevelItem(i)->text(c);
    return textos;
}

QStringList marcadas(const Lib_FrmCons3& d)
{
    QStringList textos;
    for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i) {
        if (d.ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            textos << d.ListView1->topLevelItem(i)->text(0);
    }
    return textos;
}

// Typed key by key, also letters that QTest::keyClicks cannot type (accents).
void teclear(QComboBox* caja, const QString& texto)
{
    // Each character is sent as the text of an unknown key, so accented letters reach the line
    // edit as typed text.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, caja->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Builds a number with the locale's decimal separator, as the dialog shows it.
QString dec(const QString& entero, const QString& decimales) { return entero + VbText::decimalSeparator() + decimales; }
}  // namespace

class TestFrmCons3 : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseConsultas> m_base;
    // Owns the dialog under test; calling abrir again destroys the previous one.
    std::unique_ptr<Lib_FrmCons3> m_d;

    // A new dialog on the statement, loaded and shown as the lookup request shows it.
    Lib_FrmCons3& abrir(const QString& sql, std::function<void(Lib_FrmCons3&)> preparar = nullptr)
    {
        // SQL is set before `preparar`, and both come before Form_Load, because Form_Load runs the
        // statement and reads the flags at that point.
        m_d = std::make_unique<Lib_FrmCons3>();
        m_d->SQL = sql;
        if (preparar)
            preparar(*m_d);
        m_d->Form_Load();
        m_d->show();
        // Keyboard and focus checks depend on the window being active; without that, key clicks
        // and focusWidget comparisons would not match.
        QApplication::setActiveWindow(m_d.get());
        if (!QTest::qWaitForWindowActive(m_d.get()))
            QTest::qFail("the dialog did not become active", __FILE__, __LINE__);
        return *m_d;
    }

private slots:
    void init()
    {
        m_base = std::make_unique<BaseConsultas>();
        m_base->sembrar();
        m_base->abrir();
    }
    void cleanup()
    {
        // The dialog is destroyed while the database object it was loaded from still exists.
        m_d.reset();
        m_base.reset();
    }

    void busquedaIncremental_data()
    {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fila");
        // The match is a prefix match that ignores case and follows list order, so "pe" stops at
        // Perez Juan before pereyra Luis.
        QTest::newRow("pe, cualquier caso") << 0 << "pe" << "Perez Juan";
        // "PEREY" matches only pereyra Luis, stored in lower case.
        QTest::newRow("PEREY") << 0 << "PEREY" << "pereyra Luis";
        // "pe" first selects Perez Juan; adding "x" finds nothing and the selection stays where it
        // was.
        QTest::newRow("sin coincidencia, la seleccion queda") << 0 << "pex" << "Perez Juan";
        // Seller codes are stored with leading blanks such as "  12", so the match compares
        // trimmed cells.
        QTest::newRow("segunda columna, celdas recortadas") << 1 << "12" << "pereyra Luis";
    }
    void busquedaIncremental()
    {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, fila);
        Lib_FrmCons3& d = abrir(Vendedores);
        QCOMPARE(columna(d, 0), (QStringList{"Gomez Ana", "Perez Juan", "pereyra Luis"}));
        d.CmbSearch[caja]->setFocus();
        QTest::keyClicks(d.CmbSearch[caja], texto);
        QCOMPARE(elegida(d), fila);
        QCOMPARE(d.columnaActiva(), caja);
        // The box being searched is highlighted in cyan and is recorded as the active column.
        QCOMPARE(d.CmbSearch[caja]->palette().color(QPalette::Base), QColor(0, 255, 255));
        // Emptying the box selects the first row.
        d.CmbSearch[caja]->clearEditText();
        QCOMPARE(elegida(d), QStringLiteral("Gomez Ana"));
        // Down moves focus into the list, and the box goes back to white.
        QTest::keyClick(d.CmbSearch[caja], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), d.ListView1);
        QCOMPARE(d.CmbSearch[caja]->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void filtroInicial()
    {
        // FiltroInicial is put into the first box during Form_Load and selects its match as if
        // typed.
        Lib_FrmCons3& d = abrir(Clientes, [](Lib_FrmCons3& d) { d.FiltroInicial = QStringLiteral("GAR"); });
        QCOMPARE(d.CmbSearch[0]->currentText(), QStringLiteral("GAR"));
        QCOMPARE(elegida(d), QStringLiteral("Garcia Hnos"));
    }

    // Typing in the list goes on in the search box used last.
    void tecleoEnLaLista()
    {
        Lib_FrmCons3& d = abrir(Clientes);
        // Focusing box 1 and then the list makes box 1 the one used last.
        d.CmbSearch[1]->setFocus();
        d.ListView1->setFocus();
        QTest::keyClicks(d.ListView1, QStringLiteral("c009"));
        QCOMPARE(d.CmbSearch[1]->currentText(), QStringLiteral("c009"));
        QCOMPARE(QApplication::focusWidget(), d.CmbSearch[1]);
        d.ListView1->setFocus();
        // Backspace and digits typed in the list edit box 1: "c009" becomes "c00" and then "c003",
        // which selects Rodas SRL without regard to case.
        QTest::keyClick(d.ListView1, Qt::Key_Backspace);
        QTest::keyClick(d.ListView1, Qt::Key_3);
        QCOMPARE(d.CmbSearch[1]->currentText(), QStringLiteral("c003"));
        QCOMPARE(elegida(d), QStringLiteral("Rodas SRL"));
    }

    void nuevaBusqueda_data()
    {
        QTest::addColumn<bool>("like");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QStringList>("filas");
        // Without the LIKE setting the text is a prefix: "ROD" becomes 'ROD%'.
        QTest::newRow("al principio") << false << "ROD" << "RAZON_SOCIAL like 'ROD%'"
                                      << QStringList{"Rodas SRL", "Rodriguez SA"};
        // With the LIKE setting the text may match anywhere: '%ROD%'.
        QTest::newRow("en cualquier parte") << true << "ROD" << "RAZON_SOCIAL like '%ROD%'"
                                            << QStringList{"Rodas SRL", "Rodriguez SA"};
        // Without LIKE an asterisk becomes %, so "R*Z" matches Rodriguez SA through its Z.
        QTest::newRow("asterisco") << false << "R*Z" << "RAZON_SOCIAL like 'R%Z%'" << QStringList{"Rodriguez SA"};
        // With LIKE the asterisk stays literal, so no row matches.
        QTest::newRow("asterisco con like") << true << "R*Z" << "RAZON_SOCIAL like '%R*Z%'" << QStringList{};
        // The apostrophe is doubled inside the SQL literal, so the statement runs and returns
        // nothing instead of failing.
        QTest::newRow("apostrofo") << false << "D'Az" << "RAZON_SOCIAL like 'D''Az%'" << QStringList{};
    }
    void nuevaBusqueda()
    {
        QFETCH(bool, like);
        QFETCH(QString, texto);
        QFETCH(QString, condicion);
        QFETCH(QStringList, filas);
        ScriptedPrompts prompts;
        Lib_FrmCons3& d = abrir(Clientes, [like](Lib_FrmCons3& d) { d.CfgUsaConsultaLIKE = like; });
        d.CmbSearch[0]->setFocus();
        QTest::keyClicks(d.CmbSearch[0], texto);
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        // The condition is joined with " and " before ORDER BY; the blanks it leaves are part of
        // the expected text.
        const QString sentencia = QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0  and ")
            + condicion + QStringLiteral(" ORDER BY RAZON_SOCIAL ");
        // The load appends its blank to the statement it runs.
        QCOMPARE(d.SQL, sentencia + QLatin1Char(' '));
        // The statement run and the one the dialog reports are the same text.
        QCOMPARE(d.sqlActual(), d.SQL);
        QCOMPARE(columna(d, 0), filas);
        // F5 empties the box once its condition has become part of the statement.
        QCOMPARE(d.CmbSearch[0]->currentText(), QString());
        QCOMPARE(prompts.count(), 0);
    }

    // Searches add up; "&Nueva Busqueda" starts again from the first statement.
    void busquedasSeSuman()
    {
        Lib_FrmCons3& d = abrir(Clientes);
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("Ro"));
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        QTest::keyClicks(d.CmbSearch[1], QStringLiteral("C003"));
        QTest::keyClick(d.CmbSearch[1], Qt::Key_F5);
        // The second F5 adds its condition to the first one, so the filters add up; each load adds
        // another trailing blank.
        QCOMPARE(d.SQL, QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0  and "
                                       "RAZON_SOCIAL like 'Ro%'  and CODIGO like 'C003%' ORDER BY RAZON_SOCIAL   "));
        QCOMPARE(columna(d, 0), QStringList{"Rodas SRL"});
        QTest::mouseClick(d.CmdNueva, Qt::LeftButton);
        // "&Nueva Busqueda" reloads the original statement, which comes back with two trailing
        // blanks, shows all three active customers again and focuses box 0.
        QCOMPARE(d.SQL, Clientes + QStringLiteral("  "));
        QCOMPARE(columna(d, 0), (QStringList{"Garcia Hnos", "Rodas SRL", "Rodriguez SA"}));
        QCOMPARE(QApplication::focusWidget(), d.CmbSearch[0]);
    }

    void busquedaSinWhere()
    {
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT NOMBRE, IDVENDEDOR FROM V_TA_VENDEDORES"));
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("pe"));
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        // The condition names the column as the result set reports it.
        QCOMPARE(d.SQL, QStringLiteral("SELECT NOMBRE, IDVENDEDOR FROM V_TA_VENDEDORES  where ")
                            + d.CmbSearch[0]->property("Columna").toString() + QStringLiteral(" like 'pe%'  "));
        // Perez Juan and pereyra Luis both match 'pe%', because SQLite's LIKE ignores case for
        // these letters.
        QCOMPARE(d.ListView1->topLevelItemCount(), 2);
        // The table is taken from the FROM clause.
        QCOMPARE(d.tablaConsulta(), QStringLiteral("V_TA_VENDEDORES"));
    }

    void anchoPorTamanoDefinido()
    {
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_PRODUCTOS"));
        const QFontMetrics letras = d.fontMetrics();
        // With no saved width, a column is as wide as its declared size in X's: CODIGO VARCHAR(10)
        // gets 10. The VARCHAR(200) DESCRIPCION gets 60.
        QCOMPARE(d.ListView1->columnWidth(0), letras.horizontalAdvance(QString(10, QLatin1Char('X'))));
        QCOMPARE(d.ListView1->columnWidth(1), letras.horizontalAdvance(QString(60, QLatin1Char('X'))));
        QCOMPARE(d.ListView1->headerItem()->text(1), QStringLiteral("DESCRIPCION"));
        QCOMPARE(d.CmbSearch[1]->property("Columna").toString(), QStringLiteral("DESCRIPCION"));
        QCOMPARE(d.CmbSearch[1]->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
    }

    void anchosGuardados()
    {
        QFile f(m_base->carpeta().file(QStringLiteral("CONSULTASLEN.BXD")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Saved widths are in twips, per table. The lower-case line gives the second column 3000
        // and the last line gives the first 1650. Divided by 15 that is 110 and 200 pixels; the
        // TA_OTRA line is ignored.
        f.write("\"TA_OTRA\",\"15|15|\"\r\n\"ta_productos\",\"1500|3000|\"\r\n\"TA_PRODUCTOS\",\"1650|\"\r\n");
        f.close();
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_PRODUCTOS"));
        QCOMPARE(d.ListView1->columnWidth(0), 110);
        QCOMPARE(d.ListView1->columnWidth(1), 200);
        // The search boxes sit over their columns, a little narrower.
        QCOMPARE(d.CmbSearch[1]->x() - d.CmbSearch[0]->x(), 110);
        // The box is 50 twips narrower than its column: (3000 - 50) / 15 = 196 pixels.
        QCOMPARE(d.CmbSearch[1]->width(), (200 * 15 - 50) / 15);
        // Columns of 4650 twips: the panel is 5010 wide, the scroll range (5010 + 480) * 0.6
        // and the window as wide as the list and 280 more.
        QCOMPARE(d.HScroll1->maximum(), 3294);
        // (5010 + 280) / 15 = 352 pixels in integer division.
        QCOMPARE(d.width(), (5010 + 280) / 15);
        d.HScroll1->setValue(150);
        // The scroll value is in twips: 150 / 15 moves the field panel 10 pixels to the left.
        QCOMPARE(d.picFields->x(), -10);
        // Resizing keeps the buttons centred at the bottom and the list as wide as the window.
        d.resize(600, 450);
        // The button frame is centred horizontally and ends 420 twips above the bottom, the sum
        // worked in twips and brought back to pixels.
        QCOMPARE(d.Frame1->x(), (600 - d.Frame1->width()) / 2);
        QCOMPARE(d.Frame1->y(), (450 * 15 - d.Frame1->height() * 15 - 420) / 15);
        QCOMPARE(d.ListView1->width(), (600 * 15 - 140) / 15);
    }

    void preciosConNombre()
    {
        // NOM_PCLASE1 renames PRECIO1 only in a statement whose text contains 'STK_MA_ARTICULOS';
        // the second statement, without it, keeps PRECIO1.
        m_base->clave(QStringLiteral("NOM_PCLASE1"), QStringLiteral("Mayorista"));
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT IDARTICULO, PRECIO1 FROM VT_MA_ARTICULOS WHERE 'X' <> 'STK_MA_ARTICULOS'"));
        QCOMPARE(d.ListView1->headerItem()->text(1), QStringLiteral("Mayorista"));
        // IndiceColumna trims the name and ignores case, and counts from 1, so the second column
        // is 2.
        QCOMPARE(d.IndiceColumna(QStringLiteral(" mayorista ")), 2);
        Lib_FrmCons3& sin = abrir(QStringLiteral("SELECT IDARTICULO, PRECIO1 FROM VT_MA_ARTICULOS"));
        QCOMPARE(sin.ListView1->headerItem()->text(1), QStringLiteral("PRECIO1"));
    }

    void marcas()
    {
        Lib_FrmCons3& d = abrir(Clientes, [](Lib_FrmCons3& d) {
            d.CheckBoxes = true;
            d.CampoDevuelto = QStringLiteral("codigo");
            // CampoDevuelto and the quoted defaults are matched without regard to case, so 'c003'
            // checks the row whose CODIGO is C003.
            d.ValoresDefault = QStringLiteral("'c003','C001'");
        });
        // The rows for C003 and C001, listed in RAZON_SOCIAL order.
        QCOMPARE(marcadas(d), (QStringList{"Rodas SRL", "Rodriguez SA"}));
        // Space toggles the current row.
        d.ListView1->setFocus();
        d.ListView1->setCurrentItem(d.ListView1->topLevelItem(0));
        // Space checks Garcia Hnos; the second Space below unchecks it again.
        QTest::keyClick(d.ListView1, Qt::Key_Space);
        QCOMPARE(marcadas(d), (QStringList{"Garcia Hnos", "Rodas SRL", "Rodriguez SA"}));
        QTest::keyClick(d.ListView1, Qt::Key_Space);
        // Unchecking Rodriguez SA leaves only Rodas SRL.
        d.ListView1->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        // The values come from the CampoDevuelto column, CODIGO, not from the first column that is
        // shown.
        QCOMPARE(d.Valores.value_or(QVariantList()), QVariantList{QStringLiteral("C003")});
    }

    // Without a returned column the first column of every checked row comes back.
    void marcasSinCampoDevuelto()
    {
        Lib_FrmCons3& d = abrir(Vendedores, [](Lib_FrmCons3& d) { d.CheckBoxes = true; });
        d.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        d.ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        QCOMPARE(d.Valores.value_or(QVariantList()), (QVariantList{QStringLiteral("Gomez Ana"), QStringLiteral("pereyra Luis")}));
        // With no returned column, the dialog sets CampoDevuelto to the first column's title.
        QCOMPARE(d.CampoDevuelto, d.ListView1->headerItem()->text(0));
    }

    void cantidades()
    {
        ScriptedPrompts prompts;
        // The column titled **Cantidad** is the one the quantity keys edit.
        Lib_FrmCons3& d = abrir(
            QStringLiteral("SELECT DESCRIPCION, IDARTICULO, '' AS [**Cantidad**] FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"),
            [](Lib_FrmCons3& d) {
                d.CheckBoxes = true;
                d.UsaCantidades = true;
            });
        QTreeWidgetItem* fila = d.ListView1->topLevelItem(1);
        d.ListView1->setFocus();
        d.ListView1->setCurrentItem(fila);

        prompts.texts({QStringLiteral("7")});
        // Shift+Insert asks for the quantity; 7 shows with two decimals and checks the row.
        QTest::keyClick(d.ListView1, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(prompts.last().kind, QStringLiteral("InputBox"));
        QCOMPARE(prompts.lastText(), QStringLiteral("Ingrese la Cantidad del Articulo..."));
        QCOMPARE(prompts.lastTitle(), QStringLiteral("Carga de Datos"));
        QCOMPARE(fila->text(2), dec("7", "00"));
        QCOMPARE(fila->checkState(0), Qt::Checked);

        // An empty answer is read as zero. The prompt is offered the current 7,00 as its default.
        prompts.texts({QString()});
        QTest::keyClick(d.ListView1, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(prompts.last().defaultText, dec("7", "00"));
        QCOMPARE(fila->text(2), dec("0", "00"));

        fila->setText(2, dec("2", "0"));
        // Insert alone adds one to the cell (2,0 becomes 3,0). Delete takes one away, and reaching
        // zero resets the cell to 0,00 and unchecks the row.
        QTest::keyClick(d.ListView1, Qt::Key_Insert);
        QCOMPARE(fila->text(2), dec("3", "0"));
        fila->setText(2, dec("1", "0"));
        QTest::keyClick(d.ListView1, Qt::Key_Delete);
        QCOMPARE(fila->text(2), dec("0", "00"));
        QCOMPARE(fila->checkState(0), Qt::Unchecked);
        // Ctrl+Insert is neither adding one nor asking, so the cell stays at zero and only the two
        // Shift+Insert prompts were raised.
        QTest::keyClick(d.ListView1, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(fila->text(2), dec("0", "00"));
        QCOMPARE(prompts.count(), 2);
        // No quantities are returned while the dialog is still open.
        QVERIFY(d.Cantidades.has_value() && d.Cantidades->isEmpty());
    }

    void coloresDeStock_data()
    {
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("coloreado");
        // The lower-case "si" turns the colours on.
        QTest::newRow("articulos con stock") << "si" << Stock << true;
        QTest::newRow("sin mostrar stock") << "NO" << Stock << false;
        // Without a PUNTOPEDIDO column there is nothing to compare stock against, so no row is
        // coloured.
        QTest::newRow("sin punto de pedido") << "SI" << "SELECT IDARTICULO, Stock FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"
                                             << false;
    }
    void coloresDeStock()
    {
        QFETCH(QString, muestra);
        QFETCH(QString, sql);
        QFETCH(bool, coloreado);
        ScriptedPrompts prompts;
        Lib_FrmCons3& d = abrir(sql, [&](Lib_FrmCons3& d) {
            d.MuestraStock = muestra;
            d.StkNivel1 = 255;                     // red
            // A level may be given as a number or as its text.
            d.StkNivel2 = QStringLiteral("65280");  // green
            d.StkNivel3 = 16711680;                // blue
            d.StkNivel4 = 65535;                   // yellow
        });
        // A1: no reorder point and stock; A2: above it; A3: below it; A4: equal to it.
        const QList<QColor> esperados{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
        QCOMPARE(d.ListView1->topLevelItemCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const QTreeWidgetItem* fila = d.ListView1->topLevelItem(i);
            for (int k = 0; k < d.ListView1->columnCount(); ++k) {
                // Colouring sets every cell of the row bold with the level's colour; without it
                // the cells keep no brush at all.
                QCOMPARE(fila->font(k).bold(), coloreado);
                if (coloreado)
                    QCOMPARE(fila->foreground(k).color(), esperados[i]);
                else
                    QCOMPARE(fila->foreground(k).style(), Qt::NoBrush);
            }
        }
        QCOMPARE(prompts.count(), 0);
    }

    void aceptarUnaFila_data()
    {
        QTest::addColumn<int>("como");  // 0 button, 1 Enter in the list, 2 double-click, 3 Enter in the search box
        QTest::newRow("boton") << 0;
        QTest::newRow("enter") << 1;
        QTest::newRow("doble clic") << 2;
        QTest::newRow("enter en la busqueda") << 3;
    }
    void aceptarUnaFila()
    {
        QFETCH(int, como);
        // Returned columns are found without regard to case; NO_EXISTE yields an empty string in
        // its place, so the positions still line up.
        QStringList devueltos{QStringLiteral("contacto"), QStringLiteral("NO_EXISTE"), QStringLiteral("razon_social")};
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO, CONTACTO FROM VT_CLIENTES ORDER BY CODIGO"),
                                [&](Lib_FrmCons3& d) {
                                    // The returned column is trimmed and matched without regard to
                                    // case, so " Codigo " finds CODIGO.
                                    d.CampoDevuelto = QStringLiteral(" Codigo ");
                                    d.CmpsDevueltos = &devueltos;
                                });
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("gar"));
        if (como == 0) {
            QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        } else if (como == 1) {
            d.ListView1->setFocus();
            QTest::keyClick(d.ListView1, Qt::Key_Return);
        } else if (como == 3) {
            QTest::keyClick(d.CmbSearch[0], Qt::Key_Return);
        } else {
            // The first click makes the row current under the mouse, then the double-click at the
            // same point accepts it.
            const QRect celda = d.ListView1->visualItemRect(d.ListView1->currentItem());
            QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
            QTest::mouseDClick(d.ListView1->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        }
        QVERIFY(!d.isVisible());
        QCOMPARE(d.ValorDevuelto.toString(), QStringLiteral("C002"));
        QCOMPARE(d.Valores.value_or(QVariantList()),
                 (QVariantList{QStringLiteral("Pedro"), QString(), QStringLiteral("Garcia Hnos")}));
    }

    // A list cut short by the statement's own TOP says so; one that holds every row does not.
    void topeDeLaSentencia_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("aviso");
        // TOP 3 with four customers (no Dada_De_Baja filter here) fills the limit, so the notice
        // shows.
        QTest::newRow("cut at 3") << "SELECT TOP 3 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"
                                  << "Se muestran las primeras 3 filas: escriba para buscar";
        // The limit is also found after DISTINCT.
        QTest::newRow("distinct, cut at 2") << "select distinct top 2 RAZON_SOCIAL FROM VT_CLIENTES"
                                            << "Se muestran las primeras 2 filas: escriba para buscar";
        // TOP 1000 with three rows leaves room, so there is no notice.
        QTest::newRow("room to spare") << Clientes << "";
        QTest::newRow("no limit") << Vendedores << "";
    }
    void topeDeLaSentencia()
    {
        QFETCH(QString, sql);
        QFETCH(QString, aviso);
        Lib_FrmCons3& d = abrir(sql);
        QCOMPARE(d.LblTope->isVisible(), !aviso.isEmpty());
        if (aviso.isEmpty())
            return;
        QCOMPARE(d.LblTope->text(), aviso);
        // Shown whole, between the list and the buttons.
        QVERIFY(d.LblTope->sizeHint().width() <= d.LblTope->width());
        QVERIFY(d.LblTope->geometry().top() > d.HScroll1->geometry().bottom());
        QVERIFY(d.LblTope->geometry().bottom() < d.Frame1->geometry().top());
        // A search that brings fewer rows than the limit takes the notice away.
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("Rodr"));
        // F5 brings back one row, fewer than the limit, which hides the notice.
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        QCOMPARE(columna(d, 0), QStringList{"Rodriguez SA"});
        QVERIFY(!d.LblTope->isVisible());
    }

    // On SQLite, names that begin with an accented capital sort among their letters, so that
    // they are inside the first 1000 rows, and F5 with "álv" finds "Álvarez".
    void nombresConAcento()
    {
        m_base->ejecutar(QStringLiteral("CREATE TABLE MA_CLIENTES (CODIGO VARCHAR(15) COLLATE NOCASE PRIMARY KEY, "
                                        "RAZON_SOCIAL VARCHAR(60) COLLATE NOCASE)"));
        // 1200 generated customers, "Cliente 0000" to "Cliente 1199", push the total past the TOP
        // 1000.
        m_base->ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199) "
                                        "INSERT INTO MA_CLIENTES SELECT printf('C%04d', i), printf('Cliente %04d', i) FROM n"));
        m_base->ejecutar(QStringLiteral("INSERT INTO MA_CLIENTES VALUES ('A1', 'Álvarez Hnos'), ('A2', 'Ábalos SA'), "
                                        "('A3', 'alvarado Luis'), ('A4', 'Úbeda SRL')"));
        // The table was created after the connection opened, so its cached schema is dropped to
        // let the dialog see MA_CLIENTES.
        DB_Dll::instance().gCnn->invalidateSchema();
        ScriptedPrompts prompts;
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM MA_CLIENTES ORDER BY RAZON_SOCIAL"));
        QCOMPARE(d.ListView1->topLevelItemCount(), 1000);
        // The accented names sort among their letters ahead of "Cliente", so they fall within the
        // first 1000 rows.
        QCOMPARE(columna(d, 0).mid(0, 4), (QStringList{"Ábalos SA", "alvarado Luis", "Álvarez Hnos", "Cliente 0000"}));
        QCOMPARE(d.LblTope->text(), QStringLiteral("Se muestran las primeras 1000 filas: escriba para buscar"));
        QVERIFY(d.LblTope->isVisible());
        // teclear is needed because keyClicks cannot type "á"; the incremental match must ignore
        // accents and case.
        teclear(d.CmbSearch[0], QStringLiteral("álv"));
        QCOMPARE(elegida(d), QStringLiteral("Álvarez Hnos"));
        // F5 also finds "Álvarez Hnos" with "álv", and the single row hides the limit notice.
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        QCOMPARE(columna(d, 0), QStringList{"Álvarez Hnos"});
        QVERIFY(!d.LblTope->isVisible());
        QTest::mouseClick(d.CmdNueva, Qt::LeftButton);
        teclear(d.CmbSearch[0], QStringLiteral("úb"));
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        QCOMPARE(columna(d, 0), QStringList{"Úbeda SRL"});
        QCOMPARE(prompts.count(), 0);
    }

    // Without a returned column the value taken last is returned.
    void aceptarSinCampoDevuelto()
    {
        // With no CampoDevuelto, the value taken last comes back: here CODIGO of Rodriguez SA,
        // C001.
        QStringList devueltos{QStringLiteral("CODIGO")};
        Lib_FrmCons3& d = abrir(Clientes, [&](Lib_FrmCons3& d) { d.CmpsDevueltos = &devueltos; });
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("rodr"));
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        QCOMPARE(d.ValorDevuelto.toString(), QStringLiteral("C001"));
    }

    void cancelar()
    {
        QStringList devueltos{QStringLiteral("CODIGO")};
        Lib_FrmCons3& d = abrir(Clientes, [&](Lib_FrmCons3& d) { d.CmpsDevueltos = &devueltos; });
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("rodr"));
        QTest::mouseClick(d.CmdCancelar, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QVERIFY(!d.Valores.has_value());
        QVERIFY(!d.ValorDevuelto.isValid());
        // Cancel drops the pointer to the caller's list and leaves the list untouched.
        QVERIFY(d.CmpsDevueltos == nullptr);
        QCOMPARE(devueltos, QStringList{"CODIGO"});
    }

    // The list sorts itself by its first column without regard to case, also after a header
    // click sorted it by another.
    void ordenPropio()
    {
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT NOMBRE, IDVENDEDOR FROM V_TA_VENDEDORES"),
                                [](Lib_FrmCons3& d) { d.OrdenarPorLwv = true; });
        // Sorting ignores case: "pereyra" comes before "Perez" because y comes before z.
        QCOMPARE(columna(d, 0), (QStringList{"Gomez Ana", "pereyra Luis", "Perez Juan"}));
        // Two clicks sort column 1 falling. The codes compare as text with their leading blanks,
        // so "  12" comes first.
        d.ListView1_ColumnClick(1);
        d.ListView1_ColumnClick(1);
        QCOMPARE(columna(d, 1), (QStringList{"  12", "   2", "   1"}));
        // F5 with an empty box reloads, and the list sorts itself by its first column again.
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F5);
        QCOMPARE(columna(d, 0), (QStringList{"Gomez Ana", "pereyra Luis", "Perez Juan"}));
    }

    // A returned column that the statement lacks leaves every row unchecked, silently.
    void marcasSinLaColumnaDevuelta()
    {
        ScriptedPrompts prompts;
        Lib_FrmCons3& d = abrir(Vendedores, [](Lib_FrmCons3& d) {
            d.CheckBoxes = true;
            // CODIGO is not in the seller statement, so the defaults match no row.
            d.CampoDevuelto = QStringLiteral("CODIGO");
            d.ValoresDefault = QStringLiteral("Gomez Ana");
        });
        QCOMPARE(d.ListView1->topLevelItemCount(), 3);
        QCOMPARE(marcadas(d), QStringList{});
        QCOMPARE(prompts.count(), 0);
    }

    void ordenPorCabecera()
    {
        Lib_FrmCons3& d = abrir(Clientes);
        const auto clic = [&](int c) {
            QHeaderView* cabecera = d.ListView1->header();
            // Clicks 5 pixels inside the section, halfway down the header.
            QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(cabecera->sectionViewportPosition(c) + 5, cabecera->height() / 2));
        };
        // The first click sorts rising, the second falling; a click on another column sorts that
        // one rising.
        clic(1);
        QCOMPARE(columna(d, 1), (QStringList{"C001", "C002", "C003"}));
        clic(1);
        QCOMPARE(columna(d, 1), (QStringList{"C003", "C002", "C001"}));
        clic(0);
        QCOMPARE(columna(d, 0), (QStringList{"Garcia Hnos", "Rodas SRL", "Rodriguez SA"}));
    }

    // Letters decide before accents and case; a column of numbers sorts by value. The rows
    // go in reversed, a header click sorts them rising, a second one falling.
    void ordenEspanol_data()
    {
        QTest::addColumn<QVariantList>("valores");  // in the expected rising order
        QTest::addColumn<QStringList>("textos");    // as the list shows them
        QTest::addColumn<bool>("numerica");
        // Each name row uses its values joined with " < " as the row name.
        const auto nombres = [](const QStringList& t) {
            QTest::addRow("%s", qPrintable(t.join(QStringLiteral(" < "))))
                << QVariantList(t.begin(), t.end()) << t << false;
        };
        nombres({"Álvarez", "Torres"});
        nombres({"Sánchez", "Suárez"});
        nombres({"María", "Martín"});
        nombres({"ábaco", "Abeja"});
        nombres({"Núñez", "Ñandú", "Oliva"});
        nombres({"pereyra Luis", "Perez Juan"});
        // Numeric text must compare by value, since as text "10" would sort before "9".
        QTest::newRow("9 < 10") << QVariantList{9, 10} << QStringList{"9", "10"} << true;
        QTest::newRow("-5 < 2") << QVariantList{-5, 2} << QStringList{"-5", "2"} << true;
        QTest::newRow("2,5 < 10") << QVariantList{2.5, 10} << QStringList{dec("2", "5"), "10"} << true;
        // An empty (NULL) cell sorts before any number.
        QTest::newRow("vacio < 1") << QVariantList{QVariant(), 1} << QStringList{"", "1"} << true;
    }
    void ordenEspanol()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, textos);
        QFETCH(bool, numerica);
        // Rows are inserted from last to first, so ORDER BY ID lists them reversed and one header
        // click must turn them around.
        for (qsizetype i = valores.size() - 1; i >= 0; --i) {
            m_base->ejecutar(numerica ? QStringLiteral("INSERT INTO TA_PRODUCTOS (PRECIO, DESCRIPCION) VALUES (?, 'x')")
                                      : QStringLiteral("INSERT INTO TA_PRODUCTOS (DESCRIPCION, PRECIO) VALUES (?, 0)"),
                             {valores[i]});
        }
        Lib_FrmCons3& d = abrir(numerica ? QStringLiteral("SELECT PRECIO, DESCRIPCION FROM TA_PRODUCTOS ORDER BY ID")
                                         : QStringLiteral("SELECT DESCRIPCION, PRECIO FROM TA_PRODUCTOS ORDER BY ID"));
        QStringList alReves = textos;
        std::reverse(alReves.begin(), alReves.end());
        QCOMPARE(columna(d, 0), alReves);
        QHeaderView* cabecera = d.ListView1->header();
        // The same point on the first header section is clicked twice.
        const QPoint titulo(cabecera->sectionViewportPosition(0) + 5, cabecera->height() / 2);
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, Qt::NoModifier, titulo);
        QCOMPARE(columna(d, 0), textos);
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, Qt::NoModifier, titulo);
        QCOMPARE(columna(d, 0), alReves);
    }

    // A narrow column (a seller code of four characters, a width saved smaller still) keeps
    // its title whole and a search box one can type in; the scroll bar sits right under the
    // list and the buttons fit the window.
    void columnasAngostas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QByteArray>("anchos");  // the widths file, empty for none
        // IdVendedor is VARCHAR(4), narrower than its title.
        QTest::newRow("tamano definido") << QStringLiteral("SELECT IdVendedor, Nombre, IdZona FROM V_TA_VENDEDORES")
                                         << QByteArray();
        QTest::newRow("ancho guardado") << QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_PRODUCTOS")
                                        << QByteArray("\"TA_PRODUCTOS\",\"150|30|\"\r\n");
    }
    void columnasAngostas()
    {
        QFETCH(QString, sql);
        QFETCH(QByteArray, anchos);
        if (!anchos.isEmpty()) {
            QFile f(m_base->carpeta().file(QStringLiteral("CONSULTASLEN.BXD")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(anchos);
        }
        Lib_FrmCons3& d = abrir(sql);
        QHeaderView* cabecera = d.ListView1->header();
        // The header text must fit together with the style's margin on both sides.
        const int margen = cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        for (int i = 0; i < d.ListView1->columnCount(); ++i) {
            const QString titulo = d.ListView1->headerItem()->text(i);
            QVERIFY2(d.ListView1->columnWidth(i) >= cabecera->fontMetrics().horizontalAdvance(titulo) + 2 * margen,
                     qPrintable(titulo));
            QComboBox* caja = d.CmbSearch[i];
            QVERIFY2(caja->width() >= caja->minimumWidth(), qPrintable(titulo));
            // Each box must be wide enough to type six digits.
            QVERIFY2(caja->lineEdit()->width() >= caja->fontMetrics().horizontalAdvance(QStringLiteral("000000")),
                     qPrintable(titulo));
            // Each box sits over its own column, within it.
            const int columnaX = d.ListView1->x() + d.ListView1->frameWidth() + cabecera->sectionPosition(i);
            QCOMPARE(caja->x(), columnaX);
            QVERIFY2(caja->geometry().right() < columnaX + d.ListView1->columnWidth(i), qPrintable(titulo));
        }
        // The scroll bar sits directly under the list.
        QCOMPARE(d.HScroll1->y(), d.ListView1->geometry().bottom() + 1);
        // However narrow the list, the buttons show whole.
        QVERIFY(d.Frame1->x() >= 0 && d.Frame1->geometry().right() < d.width());
    }

    void faltanteDeStock_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QStringList>("grabado");
        QTest::newRow("si") << int(Vb::Yes)
                            << QStringList{QStringLiteral("                     A5xy|Jugo d'Uva|ana")};
        QTest::newRow("no") << int(Vb::No) << QStringList{};
    }
    void faltanteDeStock()
    {
        QFETCH(int, respuesta);
        QFETCH(QStringList, grabado);
        // The code is stored with a leading blank, and the apostrophe is doubled in the SQL.
        m_base->ejecutar(QStringLiteral("INSERT INTO VT_MA_ARTICULOS VALUES (' A5xy', 'Jugo d''Uva', 0, 0, 0, 1)"));
        ScriptedPrompts prompts;
        prompts.answers({respuesta});
        Lib_FrmCons3& d = abrir(QStringLiteral("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS ORDER BY DESCRIPCION"));
        // "jugo d" selects Jugo d'Uva rather than the plain Jugo row.
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("jugo d"));
        // F12 in the list asks whether to report the selected article, and a Yes writes the row.
        QTest::keyClick(d.ListView1, Qt::Key_F12);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.lastText(), QStringLiteral("Desea informar el articulo A5xy Jugo d'Uva\r\ncomo un faltante de stock?"));
        QCOMPARE(prompts.lastTitle(), QStringLiteral("Atención!"));
        QCOMPARE(prompts.last().icon, int(Vb::Question));
        QCOMPARE(prompts.last().buttons, int(Vb::YesNo));
        QCOMPARE(m_base->filas(QStringLiteral("SELECT IdArticulo, Descripcion, Usuario FROM V_MV_FALTANTES")), grabado);
        if (!grabado.isEmpty()) {
            const QStringList cuando = m_base->filas(QStringLiteral("SELECT FechaHora FROM V_MV_FALTANTES"));
            // The time saved is the current date.
            QVERIFY2(VbText::parseDate(cuando.value(0)).date() == QDate::currentDate(), qPrintable(cuando.value(0)));
        }
    }

    // F12 outside an article lookup is no request at all.
    void faltanteSoloEnArticulos()
    {
        ScriptedPrompts prompts;
        Lib_FrmCons3& d = abrir(Vendedores);
        QTest::keyClicks(d.CmbSearch[0], QStringLiteral("go"));
        // Vendedores has no article columns, so F12 raises no prompt.
        QTest::keyClick(d.CmbSearch[0], Qt::Key_F12);
        QCOMPARE(prompts.count(), 0);
    }
};

// The main function creates the application object that the widgets need.
QTEST_MAIN(TestFrmCons3)
#include "tst_frmcons3.moc"
