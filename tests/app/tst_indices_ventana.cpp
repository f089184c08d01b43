// The window's generation on a database without the indexes its statements need: one notice
// naming the statement that creates the missing one, in the session's first generation only;
// the files are written all the same.
#include "FrmQUVA.h"
#include "IntercambioPrueba.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TstIndicesVentana : public QObject {
    Q_OBJECT
private slots:
    void unAvisoPorSesion();
};

void TstIndicesVentana::unAvisoPorSesion()
{
    IntercambioPrueba b;
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), b.tmp().makeFolder(QStringLiteral("vdor1")));
    b.comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Uno", "d", "l", "   1"});
    b.linea("FA", "0001-00000001", "A1", "Yerba", 2);
    // The lines are indexed; the customers' trimmed code is not.
    b.ejecutar(QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (Tc, IdComprobante)"));
    ScriptedPrompts prompts;
    FrmQUVA ventana;
    QVERIFY(ventana.Form_Load(b.parametros()));
    ventana.txtfields[0]->setText(QStringLiteral("01/01/2004"));

    prompts.answers({Vb::OK});
    ventana.CmdGenerar->click();
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().icon, int(Vb::Information));
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Aviso al Operador"));
    QVERIFY2(prompts.lastText().contains(QStringLiteral(
                 "CREATE INDEX IX_MA_CUENTASADIC_CODIGO_RECORTADO ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))")),
             qPrintable(prompts.lastText()));
    QVERIFY(!prompts.lastText().contains(QLatin1String("IX_V_MV_CPTEINSUMOS")));
    QCOMPARE(IntercambioPrueba::leer(b.tmp().path() + QStringLiteral("vdor1/CLIENTES.TXT")).size(), 171);

    // Said once: the next generation runs without a word.
    ventana.CmdGenerar->click();
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(IntercambioPrueba::leer(b.tmp().path() + QStringLiteral("vdor1/CLIENTES.TXT")).size(), 171);
}

QTEST_MAIN(TstIndicesVentana)
#include "tst_indices_ventana.moc"
