// CONSULTAR from the main window's seller and customer filter fields: the start-up
// writes the query definitions, the lookup shows the sellers (or customers) through
// them, and the code chosen goes into the field, which is then left as with Enter.
#include "Lib_ClsCons3.h"
#include "Lib_FrmCons3.h"
#include "ModGlobal.h"
#include "ScriptedPrompts.h"
#include "VentanaDePrueba.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

namespace {
// Shows the window, makes it the active one and waits for that, since the F3 and Enter clicks
// below go to focused widgets; if it never becomes active, a failure is recorded against this
// line.
void activar(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
}
}  // namespace

class TestConsultarCampo : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row: points the start-up hook at PrepararConsultas so that abrir()
    // writes the query definitions the lookup reads.
    void init() { ModGlobal::prepararConsultas = &PrepararConsultas; }
    void cleanup()
    {
        // Undoes what a row set up, so no hook, on-show callback or shared Lib_ClsCons3 state
        // reaches the next row.
        ModGlobal::prepararConsultas = nullptr;
        Lib_FrmCons3::setAlMostrarse(nullptr);
        Lib_ClsCons3::release();
    }

    void consultar_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("valor");
        // Fields 2 and 3 are the seller fields and 4 and 5 the customer fields; valor is the code
        // the lookup should return once tecleado is typed into its first search box.
        QTest::newRow("vendedor desde") << 2 << "beto"
                                        << "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE" << "2";
        QTest::newRow("vendedor hasta") << 3 << "ana"
                                        << "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE" << "1";
        // 'zap' matches both Zapata Hnos and Zapatos Baja, but C009 has Dada_De_Baja = 1 and the
        // WHERE drops it, so C001 is the code returned.
        QTest::newRow("cliente desde") << 4 << "zap"
                                       << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE "
                                          "Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"
                                       << "C001";
        QTest::newRow("cliente hasta") << 5 << "mar"
                                       << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE "
                                          "Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"
                                       << "C003";
    }
    void consultar()
    {
        QFETCH(int, campo);
        QFETCH(QString, tecleado);
        QFETCH(QString, sentencia);
        QFETCH(QString, valor);
        ScriptedPrompts prompts;
        VentanaDePrueba t;
        t.base().sembrar();
        // The customer table is built here: three rows with Dada_De_Baja = 0 and C009 with 1.
        t.base().ejecutar(QStringLiteral("CREATE TABLE VT_CLIENTES (CODIGO VARCHAR(15), RAZON_SOCIAL VARCHAR(60), "
                                         "CONTACTO VARCHAR(60), Dada_De_Baja SMALLINT)"));
        t.base().ejecutar(QStringLiteral("INSERT INTO VT_CLIENTES VALUES ('C001', 'Zapata Hnos', 'Luis', 0), "
                                         "('C002', 'Alvarez SA', 'Eva', 0), ('C003', 'Martinez', 'Juan', 0), "
                                         "('C009', 'Zapatos Baja', 'Rosa', 1)"));
        QVERIFY(t.abrir());
        // The definitions file written by abrir() must have exactly this size.
        QCOMPARE(QFile(t.carpeta().file(QStringLiteral("consultas.bxd"))).size(), 8414);
        activar(t.w());

        QString mostrada;
        int filas = 0;
        // Runs when the lookup form appears: records its statement and row count before any
        // typing, then types into the first search box and presses Enter in the list to accept the
        // current row.
        Lib_FrmCons3::setAlMostrarse([&](Lib_FrmCons3& d) {
            mostrada = d.sqlOriginal().trimmed();
            filas = d.ListView1->topLevelItemCount();
            QTest::keyClicks(d.CmbSearch[0], tecleado);
            d.ListView1->setFocus();
            QTest::keyClick(d.ListView1, Qt::Key_Return);
        });
        t.campo(campo)->setFocus();
        // A placeholder that the chosen code must replace.
        t.campo(campo)->setText(QStringLiteral("x"));
        QTest::keyClick(t.campo(campo), Qt::Key_F3);

        QCOMPARE(mostrada, sentencia);
        // Customer fields list 3 rows: the 4 inserted minus C009.
        QCOMPARE(filas, campo < 4 ? 2 : 3);
        QCOMPARE(t.campo(campo)->text(), valor);
        // Accepting moves focus off the field, and no message box is raised on the way.
        QVERIFY(QApplication::focusWidget() != t.campo(campo));
        QCOMPARE(prompts.count(), 0);
    }

    // A cancelled lookup leaves no code in the field.
    void cancelar()
    {
        ScriptedPrompts prompts;
        VentanaDePrueba t;
        t.base().sembrar();
        QVERIFY(t.abrir());
        activar(t.w());
        // Escape in the list closes the lookup without a choice.
        Lib_FrmCons3::setAlMostrarse([](Lib_FrmCons3& d) { QTest::keyClick(d.ListView1, Qt::Key_Escape); });
        t.campo(2)->setFocus();
        t.campo(2)->setText(QStringLiteral("1"));
        QTest::keyClick(t.campo(2), Qt::Key_F3);
        // The '1' typed before F3 is cleared, not kept.
        QCOMPARE(t.campo(2)->text(), QString());
        QVERIFY(!Lib_ClsCons3::instance().Valores.has_value());
    }
};

QTEST_MAIN(TestConsultarCampo)
#include "tst_consultarcampo.moc"
