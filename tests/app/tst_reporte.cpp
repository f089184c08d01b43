// REPORTE: the window's filters as the report engine receives them.
#include "MotorReportes.h"
#include "ScriptedPrompts.h"
#include "UtilBrix.h"
#include "VentanaDePrueba.h"
#include <QAction>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>

// Checks what the REPORTE action hands to the report engine, built from the window's filters, the
// type list and the title.
class TestReporte : public QObject {
    Q_OBJECT

private slots:
    // The preview callback does nothing, so no dialog opens. cleanup releases the engine instance,
    // so each row starts with a new one.
    void init() { MotorReportes::instance().setVistaPrevia([](QPrintPreviewDialog&) {}); }
    void cleanup() { MotorReportes::release(); }
    void filtrosDelReporte_data();
    void filtrosDelReporte();
};

void TestReporte::filtrosDelReporte_data()
{
    QTest::addColumn<QStringList>("campos");  // date from, date to, seller from, seller to
    QTest::addColumn<bool>("conTipos");
    QTest::addColumn<QString>("empresa");     // the setting NOMBRE; empty: no row
    QTest::addColumn<QString>("ordenado");
    // The "Ordenado" formula holds only the date range, written as "from-to". Empty ends stay
    // empty, as in "Fecha: -".
    QTest::newRow("every filter, types FA and RE")
        << QStringList{"01/03/2004", "31/03/2004", "1", "2"} << true << "Distribuidora Sur"
        << "Ordenado = ' Fecha: 01/03/2004-31/03/2004  '";
    QTest::newRow("no type selected") << QStringList{"01/03/2004", "", "", ""} << false << "" << "Ordenado = ' Fecha: 01/03/2004-  '";
    QTest::newRow("blank filters, types selected") << QStringList{"", "", "", ""} << true << "" << "Ordenado = ' Fecha: -  '";
}

void TestReporte::filtrosDelReporte()
{
    QFETCH(QStringList, campos);
    QFETCH(bool, conTipos);
    QFETCH(QString, empresa);
    QFETCH(QString, ordenado);
    ScriptedPrompts prompts;
    VentanaDePrueba t;
    t.base().sembrar();
    if (!empresa.isEmpty())
        t.base().clave(QStringLiteral("NOMBRE"), empresa);
    QVERIFY(t.abrir());
    // CmdCargar runs before the filters are typed. Later text in the fields is what the report
    // reads.
    t.w().CmdCargar->click();
    for (int i = 0; i < 4; ++i)
        t.campo(i)->setText(campos[i]);
    if (!conTipos)
        t.w().LstCpte->clearSelection();
    t.w().TxtTitulo->setText(QStringLiteral("Repartos de marzo"));
    t.w().UtilBrix1->accion(QStringLiteral("REPORTE"))->trigger();
    QCOMPARE(prompts.count(), 0);

    // The selection: the engine's formula of the date and seller ranges, and the types.
    QList<ReporteFiltro> filtros(3);
    filtros[1] = {campos[0], campos[1], QStringLiteral("{V_MV_CPTE.Fecha}"), ReporteFiltro::TipoFecha, QString()};
    filtros[2] = {campos[2], campos[3], QStringLiteral("{V_MV_CPTE.IdVendedor}"), ReporteFiltro::TipoTexto, QString()};
    QString rangos;
    MotorReportes::instance().ArmarFormula(filtros, rangos);
    QString seleccion = rangos;
    // The type clause joins with " and (" after a non-blank range and opens with " (" alone
    // otherwise. For example, the blank-filters row expects just " ({V_MV_Cpte.TC} in ('FA,RE'))".
    if (conTipos)
        seleccion += (rangos.trimmed().isEmpty() ? QStringLiteral(" (") : QStringLiteral(" and ("))
            + QStringLiteral("{V_MV_Cpte.TC} in ('FA,RE'))");

    const MotorReportes::Resultado r = MotorReportes::instance().ultimoReporte();
    QCOMPARE(r.reporte, QStringLiteral("QUVA_01"));
    QCOMPARE(r.orden, QStringList{"+ {V_MV_CPTE.Fecha}"});
    QCOMPARE(r.seleccion, seleccion);
    // Only the first three formulas are compared. The company formula holds a single space when
    // NOMBRE is unset.
    QCOMPARE(r.formulas.mid(0, 3),
             (QStringList{"NombreEmpresa = '" + (empresa.isEmpty() ? QStringLiteral(" ") : empresa) + "'", ordenado,
                          "TituloParametro = 'Repartos de marzo'"}));
}

QTEST_MAIN(TestReporte)
#include "tst_reporte.moc"
