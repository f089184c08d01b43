// A date filter that names no real day is refused in the window before anything is
// emptied or selected, with a message that names the field.
#include "DB_Dll.h"
#include "ScriptedPrompts.h"
#include "VentanaDePrueba.h"
#include <QPushButton>
#include <QtTest>

class TstFiltroFechas : public QObject {
    Q_OBJECT
private slots:
    void fechaImposibleNoConsulta_data();
    void fechaImposibleNoConsulta();
};

void TstFiltroFechas::fechaImposibleNoConsulta_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("31 de febrero en Desde") << 0 << "31/02/2026" << "Fecha Desde";
    QTest::newRow("letras en Hasta") << 1 << "garbage" << "Fecha Hasta";
}

void TstFiltroFechas::fechaImposibleNoConsulta()
{
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(QString, nombre);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    QVERIFY(t.abrir());
    t.campo(0)->setText(QStringLiteral("01/03/2004"));
    t.w().CmdCargar->click();
    const int pendientes = VentanaDePrueba::cuenta(t.w().ListView1);
    QVERIFY(pendientes > 0);

    t.campo(campo)->setText(texto);
    DB_Dll& db = DB_Dll::instance();
    db.gSentencias.clear();
    db.gRegistrarSentencias = true;
    prompts.answers({Vb::OK});
    t.w().CmdCargar->click();
    db.gRegistrarSentencias = false;

    QCOMPARE(db.gSentencias, QStringList());
    QCOMPARE(prompts.count(), 1);
    QVERIFY2(prompts.lastText().contains(nombre) && prompts.lastText().contains(texto), qPrintable(prompts.lastText()));
    // The lists of the previous query stay as they were.
    QCOMPARE(VentanaDePrueba::cuenta(t.w().ListView1), pendientes);
}

QTEST_MAIN(TstFiltroFechas)
#include "tst_filtrofechas.moc"
