// The lookup request on a real SQLite file with the default query-definition file: the
// statement each request hands to its dialog, the settings it passes on, the message
// of a record it cannot use, what it keeps after accept and cancel, and the one-shot
// members.
#include "BaseConsultas.h"
#include "Lib_ClsCons3.h"
#include "Lib_FrmCons3.h"
#include "Lib_FrmCons3Tree.h"
#include "MascaraConsultas.h"
#include "ScriptedPrompts.h"
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// What a dialog held when it was shown.
struct Visto {
    int veces = 0;
    QString sql;  // the statement it was given
    int filas = 0;
    bool ordenarPorLwv = false;
    bool checkBoxes = false;
    QString campoDevuelto;
    bool like = false;
    QString filtroInicial;
    QVariantList niveles;
    QString muestraStock;
};

// Gives the current row's first-column text even when that row is not selected, and an empty
// string when the list has no current row.
QString seleccionada(const Lib_FrmCons3& d)
{
    const QTreeWidgetItem* fila = d.ListView1->currentItem();
    return fila ? fila->text(0) : QString();
}
}  // namespace

// Drives the lookup request end to end. Each request shows its list dialog through a static hook,
// so the dialog's state is captured by the hook rather than taken from the request.
class TestConsultaSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseConsultas> m_base;
    // Reset in init, so each test only sees the dialogs shown during that test.
    Visto m_visto;

    // The request is a shared instance; the fixture releases it on creation and destruction, so
    // each test gets a new one that reads its settings again.
    Lib_ClsCons3& consulta() { return Lib_ClsCons3::instance(); }

    // Shows the list dialog of the next request, notes what it holds and lets `luego`
    // work it (the dialog is cancelled when `luego` leaves it open).
    void alMostrarse(std::function<void(Lib_FrmCons3&)> luego = nullptr)
    {
        // The hook is static and outlives this call; cleanup clears it so that a later test never
        // runs a lambda that captures this object.
        Lib_FrmCons3::setAlMostrarse([this, luego](Lib_FrmCons3& d) {
            ++m_visto.veces;
            // The dialog appends a blank to the statement it is given.
            m_visto.sql = d.sqlOriginal().chopped(1);
            m_visto.filas = d.ListView1->topLevelItemCount();
            m_visto.ordenarPorLwv = d.OrdenarPorLwv;
            m_visto.checkBoxes = d.CheckBoxes;
            m_visto.campoDevuelto = d.CampoDevuelto;
            m_visto.like = d.CfgUsaConsultaLIKE;
            m_visto.filtroInicial = d.FiltroInicial;
            // Kept in level order 1 to 4, so a comparison can see which levels were left unset.
            m_visto.niveles = {d.StkNivel1, d.StkNivel2, d.StkNivel3, d.StkNivel4};
            m_visto.muestraStock = d.MuestraStock;
            // Any widget work happens while the dialog is showing; a dialog that `luego` leaves
            // open ends as a cancel.
            if (luego)
                luego(d);
        });
    }

    // Takes `where` and `campoBusqueda` by value, so whatever the request writes back into them is
    // dropped here; condicionYOrdenDevueltos passes its own variables to check those values.
    void buscar(const QString& sql, QString where = QString(), QString campoBusqueda = QString(),
                const QString& opcional = QString(), bool arbol = false)
    {
        // Passes no returned-column list, no initial filter and no default values, so only the
        // table, condition and optional statement vary.
        consulta().ConsultaSearch(sql, nullptr, QString(), campoBusqueda, where, opcional, arbol, QString());
    }

private slots:
    void init()
    {
        // The fixture creates the tables, sembrar fills them, and abrir opens the shared database
        // object on the filled file before the definitions are prepared.
        m_base = std::make_unique<BaseConsultas>();
        m_base->sembrar();
        m_base->abrir();
        // Prepares the definitions for the temporary folder; later tests reach that file through
        // gRutaMascaraConsultas.
        PrepararConsultas(m_base->carpeta().path(), QString());
        m_visto = Visto();
    }
    void cleanup()
    {
        // Both hooks are cleared before the fixture goes, because the fixture's destructor
        // releases the request and the database object the dialogs belong to.
        Lib_FrmCons3::setAlMostrarse(nullptr);
        Lib_FrmCons3Tree::setAlMostrarse(nullptr);
        m_base.reset();
    }

    void sentenciaDelDialogo_data()
    {
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("opcional");
        QTest::addColumn<QString>("tope");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("ordenarPorLwv");

        // The table name is matched without regard to case or surrounding blanks. The definition
        // adds the Dada_De_Baja filter, so of the four customers only the three not struck off
        // show.
        QTest::newRow("clientes en minusculas con espacios")
            << " vt_clientes  " << "" << "" << ""
            << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"
            << 3 << false;
        // The requested name V_MA_ARTICULOS ends up as VT_MA_ARTICULOS in the statement; none of
        // the four articles is suspended, so all four show.
        QTest::newRow("articulos") << "V_MA_ARTICULOS" << "" << "" << ""
                                   << "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 "
                                      "ORDER BY DESCRIPCION"
                                   << 4 << false;
        // The condition is wrapped in parentheses with blanks around it. Two of the three sellers
        // are in zone 3, so two rows show.
        QTest::newRow("vendedores de una zona") << "V_TA_VENDEDORES" << "IDZONA = 3" << "" << ""
                                                << "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES WHERE  "
                                                   "(IDZONA = 3)  ORDER BY NOMBRE"
                                                << 2 << false;
        // The TopConsArt setting replaces the default of 1000 in TOP.
        QTest::newRow("tope de la configuracion") << "V_TA_VENDEDORES" << "" << "" << "2"
                                                  << "SELECT TOP 2 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE"
                                                  << 2 << false;
        // A setting with no digits leaves the default TOP 1000.
        QTest::newRow("tope sin digitos") << "V_TA_VENDEDORES" << "" << "" << "todos"
                                          << "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE"
                                          << 3 << false;
        // TA_PRODUCTOS has no definition, so its own columns are listed. The table is empty, so
        // the list has no rows.
        QTest::newRow("tabla sin definicion") << "TA_PRODUCTOS" << "" << "" << ""
                                              << "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM TA_PRODUCTOS ORDER BY "
                                                 "DESCRIPCION"
                                              << 0 << false;
        // The optional statement is used as given. Because it has no ORDER BY, the list is told to
        // sort itself.
        QTest::newRow("sentencia opcional") << "TA_PRODUCTOS" << "" << "select CODIGO from TA_PRODUCTOS" << ""
                                            << "select CODIGO from TA_PRODUCTOS" << 0 << true;
        // A full statement keeps its text and its own ORDER BY; only the view name in it becomes
        // VT_MA_ARTICULOS.
        QTest::newRow("sentencia completa") << "select DESCRIPCION, IDARTICULO from V_MA_ARTICULOS order by 2" << "" << ""
                                            << "" << "select DESCRIPCION, IDARTICULO from VT_MA_ARTICULOS order by 2"
                                            << 4 << false;
        // In these rows OrdenarPorLwv is true exactly where the statement has no ORDER BY.
        QTest::newRow("sentencia sin orden") << "SELECT NOMBRE FROM V_TA_VENDEDORES" << "" << "" << ""
                                             << "SELECT NOMBRE FROM V_TA_VENDEDORES" << 3 << true;
    }
    void sentenciaDelDialogo()
    {
        QFETCH(QString, pedido);
        QFETCH(QString, where);
        QFETCH(QString, opcional);
        QFETCH(QString, tope);
        QFETCH(QString, sentencia);
        QFETCH(int, filas);
        QFETCH(bool, ordenarPorLwv);
        // Written only when the row gives a value, so the other rows run with the setting absent.
        if (!tope.isEmpty())
            m_base->clave(QStringLiteral("TopConsArt"), tope);
        // Catches every message or input box for the length of the test; a count of zero shows the
        // request raised none.
        ScriptedPrompts prompts;
        alMostrarse();
        buscar(pedido, where, QString(), opcional);
        QCOMPARE(m_visto.veces, 1);
        QCOMPARE(m_visto.sql, sentencia);
        QCOMPARE(m_visto.filas, filas);
        QCOMPARE(m_visto.ordenarPorLwv, ordenarPorLwv);
        QCOMPARE(prompts.count(), 0);
    }

    // Without the definitions (or their file) a table shows its own columns.
    void sinDefiniciones()
    {
        alMostrarse();
        // With the definitions switched off, the statement uses the table's own columns in the
        // order the expected text shows, with their declared spelling.
        consulta().gUsarMascarasConsultas = false;
        buscar(QStringLiteral("VT_CLIENTES"));
        QCOMPARE(m_visto.sql, QStringLiteral("SELECT TOP 1000 Dada_De_Baja,CONTACTO,RAZON_SOCIAL,CODIGO FROM VT_CLIENTES "
                                             "ORDER BY CODIGO"));
        consulta().gUsarMascarasConsultas = true;
        // Turning the flag back on while the file is gone gives the same own-columns statement as
        // the flag off.
        QVERIFY(QFile::remove(consulta().gRutaMascaraConsultas));
        buscar(QStringLiteral("V_TA_VENDEDORES"));
        QCOMPARE(m_visto.sql, QStringLiteral("SELECT TOP 1000 IdZona,Nombre,IdVendedor FROM V_TA_VENDEDORES ORDER BY Nombre"));
    }

    // The window asks for "CONSULTAS.BXD", the start-up wrote "consultas.bxd".
    void archivoEnOtraGrafia()
    {
        alMostrarse();
        // The upper-case name still finds the lower-case file. The upper-case NOMBRE and
        // IDVENDEDOR in the expected text, and the title, show that the definition was read.
        consulta().gRutaMascaraConsultas = m_base->carpeta().file(QStringLiteral("CONSULTAS.BXD"));
        buscar(QStringLiteral("V_TA_VENDEDORES"));
        QCOMPARE(m_visto.sql, QStringLiteral("SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE"));
        QCOMPARE(consulta().registro().Titulo.trimmed(), QStringLiteral("VENDEDORES"));
    }

    void condicionYOrdenDevueltos()
    {
        alMostrarse();
        QString where = QStringLiteral("IDZONA = 3");
        QString campoBusqueda;
        // Called directly so the condition and search column the request writes back land in these
        // locals.
        consulta().ConsultaSearch(QStringLiteral("V_TA_VENDEDORES"), nullptr, QString(), campoBusqueda, where, QString(),
                                  false, QString());
        // The condition comes back in the parenthesised form that is put into the statement.
        QCOMPARE(where, QStringLiteral(" (IDZONA = 3) "));
        // The search column is the definition's first column, which is also the ORDER BY column.
        QCOMPARE(campoBusqueda, QStringLiteral("NOMBRE"));
    }

    void registroDeUnaColumna()
    {
        m_base->ejecutar(QStringLiteral("CREATE TABLE TA_UNA (CODIGO VARCHAR(10))"));
        m_base->ejecutar(QStringLiteral("INSERT INTO TA_UNA VALUES ('X1')"));
        QFile f(consulta().gRutaMascaraConsultas);
        QVERIFY(f.open(QIODevice::Append));
        // Appends a one-column definition to the file that init prepared.
        f.write(Def_QConsulta{QStringLiteral("UNA"), QStringLiteral("TA_UNA"), QStringLiteral("|CODIGO|"), {}}.registro());
        f.close();
        alMostrarse();
        {
            ScriptedPrompts prompts;
            prompts.answers({Vb::OK});
            // The one-shot members are set so the test can show that a request stopped at the
            // notice leaves them as they were.
            consulta().Checks = true;
            consulta().CampoDevuelto = QStringLiteral("CODIGO");
            consulta().ValorDevuelto = QStringLiteral("anterior");
            buscar(QStringLiteral("TA_UNA"));
            // With no search column given, a one-column definition gives exactly one information
            // notice and no dialog.
            QCOMPARE(prompts.count(), 1);
            QCOMPARE(prompts.lastText(), QStringLiteral("Debe configurar la consulta para esta tabla"));
            QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al operador"));
            QCOMPARE(prompts.last().icon, int(Vb::Information));
            QCOMPARE(prompts.last().buttons, int(Vb::OKOnly));
        }
        QCOMPARE(m_visto.veces, 0);
        QVERIFY(consulta().Checks);
        QCOMPARE(consulta().CampoDevuelto, QStringLiteral("CODIGO"));
        QCOMPARE(consulta().ValorDevuelto.toString(), QStringLiteral("anterior"));

        // The same table with CODIGO as the search column opens normally.
        buscar(QStringLiteral("TA_UNA"), QString(), QStringLiteral("CODIGO"));
        QCOMPARE(m_visto.veces, 1);
        QCOMPARE(m_visto.sql, QStringLiteral("SELECT TOP 1000 CODIGO FROM TA_UNA ORDER BY CODIGO"));
    }

    void ajustesPasanAlDialogo()
    {
        // Settings are written to TA_CONFIGURATION before the request is created again, and values
        // such as "si" are matched without regard to case.
        m_base->clave(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("si"));
        m_base->clave(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("SI"));
        m_base->clave(QStringLiteral("Stk_Nivel1"), QStringLiteral("255"));
        m_base->clave(QStringLiteral("Stk_Nivel3"), QStringLiteral("65280"));
        // Releasing the request makes the next instance() build a new one that reads the settings
        // just written.
        Lib_ClsCons3::release();
        alMostrarse();
        // The new instance is pointed back at the definitions in the temporary folder.
        consulta().gUsarMascarasConsultas = true;
        consulta().gRutaMascaraConsultas = m_base->carpeta().file(QStringLiteral("consultas.bxd"));
        consulta().CampoDevuelto = QStringLiteral("IDARTICULO");
        consulta().Checks = true;
        QString campoBusqueda, where;
        consulta().ConsultaSearch(QStringLiteral("V_MA_ARTICULOS"), nullptr, QStringLiteral("Ag"), campoBusqueda, where,
                                  QString(), false, QString());
        QVERIFY(m_visto.like);
        QCOMPARE(m_visto.muestraStock, QStringLiteral("SI"));
        // Levels left unset reach the dialog as 0, while those that are set arrive as the stored
        // strings.
        QCOMPARE(m_visto.niveles, (QVariantList{QStringLiteral("255"), 0, QStringLiteral("65280"), 0}));
        QCOMPARE(m_visto.filtroInicial, QStringLiteral("Ag"));
        QVERIFY(m_visto.checkBoxes);
        QCOMPARE(m_visto.campoDevuelto, QStringLiteral("IDARTICULO"));
        // Checks and CampoDevuelto apply to a single request and are cleared once it ends.
        QVERIFY(!consulta().Checks);
        QVERIFY(consulta().CampoDevuelto.isEmpty());
    }

    void aceptarUnaFila()
    {
        alMostrarse([](Lib_FrmCons3& d) {
            // Typing "gar" in the first search box selects Garcia Hnos before Aceptar is clicked.
            QTest::keyClicks(d.CmbSearch[0], QStringLiteral("gar"));
            QCOMPARE(seleccionada(d), QStringLiteral("Garcia Hnos"));
            QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        });
        // The returned columns come back in Valores in this order (CONTACTO, then RAZON_SOCIAL),
        // and the caller's list is emptied after the accept.
        QStringList devueltos{QStringLiteral("CONTACTO"), QStringLiteral("RAZON_SOCIAL")};
        consulta().CampoDevuelto = QStringLiteral("CODIGO");
        QString campoBusqueda, where;
        consulta().ConsultaSearch(QStringLiteral("VT_CLIENTES"), &devueltos, QString(), campoBusqueda, where, QString(),
                                  false, QString());
        QCOMPARE(consulta().ValorDevuelto.toString(), QStringLiteral("C002"));
        QCOMPARE(consulta().Valores.value_or(QVariantList()), (QVariantList{QStringLiteral("Pedro"), QStringLiteral("Garcia Hnos")}));
        QVERIFY(consulta().Cantidades.has_value());
        // Cantidades is present and empty rather than absent after a plain accept.
        QVERIFY(consulta().Cantidades->isEmpty());
        QVERIFY(devueltos.isEmpty());
        QVERIFY(consulta().CampoDevuelto.isEmpty());
    }

    void aceptarMarcadas()
    {
        alMostrarse([](Lib_FrmCons3& d) { QTest::mouseClick(d.CmdAceptar, Qt::LeftButton); });
        consulta().Checks = true;
        consulta().CampoDevuelto = QStringLiteral("CODIGO");
        QString campoBusqueda, where;
        // The default values check C003 and C001. Valores follows the list's RAZON_SOCIAL order:
        // Rodas SRL (C003) comes before Rodriguez SA (C001).
        consulta().ConsultaSearch(QStringLiteral("VT_CLIENTES"), nullptr, QString(), campoBusqueda, where, QString(),
                                  false, QStringLiteral("'C003','C001'"));
        QCOMPARE(consulta().Valores.value_or(QVariantList()), (QVariantList{QStringLiteral("C003"), QStringLiteral("C001")}));
        QVERIFY(!consulta().Checks);
    }

    void cancelar()
    {
        // These values from a previous request must not survive a cancel.
        consulta().ValorDevuelto = QStringLiteral("anterior");
        consulta().Checks = true;
        alMostrarse([](Lib_FrmCons3& d) { QTest::mouseClick(d.CmdCancelar, Qt::LeftButton); });
        buscar(QStringLiteral("VT_CLIENTES"));
        QCOMPARE(m_visto.veces, 1);
        QVERIFY(!consulta().Valores.has_value());
        QVERIFY(consulta().ValorDevuelto.toString().isEmpty());
        QVERIFY(!consulta().Checks);
    }

    // A table that cannot be read ends the request as a cancel, after the database
    // object's error dialog.
    void tablaInexistente()
    {
        consulta().ValorDevuelto = QStringLiteral("anterior");
        alMostrarse();
        ScriptedPrompts prompts;
        // Abort is the answer to the database object's error dialog about the missing table.
        prompts.answers({Vb::Abort});
        buscar(QStringLiteral("TA_NO_EXISTE"));
        QCOMPARE(m_visto.veces, 0);
        QCOMPARE(prompts.count(), 1);
        QVERIFY(consulta().ValorDevuelto.toString().isEmpty());
        QVERIFY(!consulta().Valores.has_value());
    }

    void arbol()
    {
        m_base->ejecutar(QStringLiteral("INSERT INTO V_TA_FAMILIAS VALUES ('01', 'Bebidas'), ('0101', 'Gaseosas')"));
        int veces = 0;
        Lib_FrmCons3Tree::setAlMostrarse([&veces](Lib_FrmCons3Tree& d) {
            ++veces;
            QVERIFY(d.CheckBoxes);
            QCOMPARE(d.CampoDevuelto, QStringLiteral("IDFAMILIA"));
            // Tree nodes are found by "A" followed by the IDFAMILIA value, so this checks family
            // 0101, the child of 01.
            d.nodo(QStringLiteral("A0101"))->setCheckState(0, Qt::Checked);
            QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        });
        alMostrarse();
        consulta().Checks = true;
        consulta().CampoDevuelto = QStringLiteral("IDFAMILIA");
        buscar(QStringLiteral("select IDFAMILIA, Descripcion from V_TA_FAMILIAS order by IDFAMILIA"), QString(), QString(),
               QString(), true);
        QCOMPARE(veces, 1);
        // A tree request shows only the tree dialog and never the list dialog.
        QCOMPARE(m_visto.veces, 0);
        // Only the checked node's IDFAMILIA is returned, and the one-shot members are cleared
        // afterwards.
        QCOMPARE(consulta().Valores.value_or(QVariantList()), QVariantList{QStringLiteral("0101")});
        QVERIFY(!consulta().Checks);
        QVERIFY(consulta().CampoDevuelto.isEmpty());
    }
};

// The main function creates the application object that the dialogs need.
QTEST_MAIN(TestConsultaSearch)
#include "tst_consultasearch.moc"
