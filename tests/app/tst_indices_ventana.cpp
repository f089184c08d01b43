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

    // The notice first, then the generation's own summary.
    prompts.answers({Vb::OK, Vb::OK});
    ventana.CmdGenerar->click();
    QCOMPARE(prompts.count(), 2);
    const Prompts::Shown aviso = prompts.shown().at(0);
    QCOMPARE(aviso.icon, int(Vb::Information));
    QCOMPARE(aviso.title, QStringLiteral("Aviso al Operador"));
    QVERIFY2(aviso.text.contains(QStringLiteral(
                 "CREATE INDEX IX_MA_CUENTASADIC_CODIGO_RECORTADO ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))")),
             qPrintable(aviso.text));
    QVERIFY(!aviso.text.contains(QLatin1String("IX_V_MV_CPTEINSUMOS")));
    QVERIFY2(prompts.lastText().startsWith(QStringLiteral("Generación finalizada")), qPrintable(prompts.lastText()));
    QCOMPARE(IntercambioPrueba::leer(b.tmp().path() + QStringLiteral("vdor1/CLIENTES.TXT")).size(), 171);

    // Said once: the next generation shows only its summary.
    prompts.answers({Vb::OK});
    ventana.CmdGenerar->click();
    QCOMPARE(prompts.count(), 3);
    QVERIFY2(prompts.lastText().startsWith(QStringLiteral("Generación finalizada")), qPrintable(prompts.lastText()));
    QCOMPARE(IntercambioPrueba::leer(b.tmp().path() + QStringLiteral("vdor1/CLIENTES.TXT")).size(), 171);
}

QTEST_MAIN(TstIndicesVentana)
#include "tst_indices_ventana.moc"
