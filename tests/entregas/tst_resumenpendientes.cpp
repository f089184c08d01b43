// The pending work per seller against sums that SQLite computes from the same fixture,
// with vouchers on both sides of every edge of the day bands.
#include "AppError.h"
#include "BaseComprobantes.h"
#include "ConsultaComprobantes.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "ResumenPendientes.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QtTest>
#include <iterator>

namespace {
// A fixed today makes each voucher's age independent of the clock; the SQL below uses the same
// day.
const QDate Hoy(2004, 3, 20);
}

class TstResumenPendientes : public QObject {
    Q_OBJECT
private slots:
    void bandas_data();
    void bandas();
    void sumasPorVendedor();
    void montosGrandes_data();
    void montosGrandes();
};

void TstResumenPendientes::bandas_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<int>("banda");
    // A voucher dated after today is aged as today, band 0; bands run up to 1 day, 2 to 3, 4 to 7,
    // then past 7.
    QTest::newRow("after today") << -1 << 0;
    QTest::newRow("today") << 0 << 0;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("4") << 4 << 2;
    QTest::newRow("7") << 7 << 2;
    QTest::newRow("8") << 8 << 3;
}

void TstResumenPendientes::bandas()
{
    QFETCH(int, dias);
    QFETCH(int, banda);
    QCOMPARE(ResumenPendientes::banda(dias), banda);
}

void TstResumenPendientes::sumasPorVendedor()
{
    TempFolder tmp;
    BaseComprobantes base(tmp.file("ventas.db"));
    base.sembrar();
    // A two-digit seller checks that lines come in numeric order, 10 after 2, as the SQL's CAST
    // orders them.
    base.vendedor(QStringLiteral("  10"), QStringLiteral("Carla Sosa"));
    // One pending voucher per edge of the bands, spread over three sellers, with amounts
    // and weights that do not add up exactly in binary.
    const int dias[] = {-1, 0, 1, 2, 3, 4, 7, 8, 30};
    const char* const vendedores[] = {"   1", "   2", "  10"};
    int id = 100;
    // Nine vouchers, ids 100 to 108, types alternating FA and RE, sellers taken in turn.
    for (int i = 0; i < int(std::size(dias)); ++i) {
        const QString numero = QStringLiteral("0002-%1").arg(id, 8, 10, QLatin1Char('0'));
        // Each date is today less its age, e.g. age -1 gives 2004-03-21; amounts are 1000 plus 0.1
        // per step and kilos 0.3 times the index.
        base.comprobante({id, i % 2 ? "RE" : "FA", numero, Hoy.addDays(-dias[i]).toString(Qt::ISODate),
                          "C00" + QString::number(i), "Cliente", "Calle", "Pueblo", vendedores[i % 3], 0.1 * (i + 1) + 1000,
                          0.3 * i, 1, 0.01, QVariant()});
        // Two lines per voucher, i + 1 and 2 units, e.g. index 4 sums to 7 packages.
        base.linea(i % 2 ? "RE" : "FA", numero, "A1", i + 1);
        base.linea(i % 2 ? "RE" : "FA", numero, "A2", 2);
        ++id;
    }
    // Delivered, or of a type not selected: not counted.
    base.comprobante({200, "FA", "0002-00000200", "2004-03-19", "C9", "X", "", "", "   1", 5, 5, 5, 5,
                      QStringLiteral("2004-03-19 10:00:00")});
    // FP is not in the selected types.
    base.comprobante({201, "FP", "0002-00000201", "2004-03-19", "C9", "X", "", "", "   1", 5, 5, 5, 5, QVariant()});

    ScriptedPrompts prompts;
    QVERIFY(ModGlobal::IniciarSistema(base.parametros()));
    FiltrosConsulta f;
    f.fechaDesde = QStringLiteral("01/01/2004");
    f.tipos = QStringLiteral(" ('FA','RE')");
    // The summary is the destination itself, fed row by row by the consultation.
    ResumenPendientes resumen(Hoy);
    QVERIFY(ConsultaComprobantes(f, QStringLiteral("V_MV_CPTE"), resumen).ejecutar());

    // The same figures straight from the tables.
    // A voucher's packages: the sum of its lines rounded, an exact half to the even number.
    const QString porComprobante =
        "SELECT v, imp, kg, d, CASE WHEN s - CAST(s AS INTEGER) = 0.5 THEN CAST(s AS INTEGER) + CAST(s AS INTEGER) % 2 "
        "ELSE CAST(round(s) AS INTEGER) END AS bl FROM ("
        "SELECT c.IdVendedor AS v, c.Importe AS imp, c.Kg AS kg, "
        "(SELECT COALESCE(SUM(Cantidad), 0) FROM V_mv_CpteInsumos l WHERE l.Tc = c.Tc AND l.IdComprobante = "
        "c.IdComprobante) AS s, julianday('2004-03-20') - julianday(c.Fecha) AS d FROM V_MV_CPTE c "
        "WHERE c.FechaEntrega IS NULL AND c.Tc IN ('FA', 'RE') AND c.Fecha >= '2004-01-01')";
    // Per trimmed seller: count, packages, kilos and amount to four decimals, then how many fall
    // in each of the four bands.
    const QStringList esperadas = base.filas(
        "SELECT TRIM(v), COUNT(*), SUM(bl), printf('%.4f', SUM(kg)), printf('%.4f', SUM(imp)), "
        "SUM(d <= 1), SUM(d BETWEEN 2 AND 3), SUM(d BETWEEN 4 AND 7), SUM(d > 7) FROM (" + porComprobante
        + ") GROUP BY v ORDER BY CAST(v AS INTEGER)");
    // Writes a summary line in the same shape and with the same four decimals as the SQL rows, so
    // the two compare as text.
    auto texto = [](const ResumenPendientes::Linea& l) {
        QStringList c{l.vendedor, QString::number(l.comprobantes), QString::number(l.bultos),
                      QString::number(l.kilos, 'f', 4), QString::number(l.importe, 'f', 4)};
        for (long n : l.bandas)
            c << QString::number(n);
        return c.join('|');
    };
    QStringList obtenidas;
    for (const auto& l : resumen.vendedores())
        obtenidas << texto(l);
    QCOMPARE(obtenidas, esperadas);
    // The total line carries an empty seller, matching the '' column.
    QCOMPARE(texto(resumen.total()),
             base.filas("SELECT '', COUNT(*), SUM(bl), printf('%.4f', SUM(kg)), printf('%.4f', SUM(imp)), "
                        "SUM(d <= 1), SUM(d BETWEEN 2 AND 3), SUM(d BETWEEN 4 AND 7), SUM(d > 7) FROM ("
                        + porComprobante + ")")
                 .value(0));
    ModGlobal::FinalizarSistema();
}

void TstResumenPendientes::montosGrandes_data()
{
    QTest::addColumn<QList<double>>("importes");  // one voucher each, in turn for sellers 1 and 2
    QTest::addColumn<double>("total");            // 0: the last amount is refused
    // The half survives beside 1e15.
    QTest::newRow("1e15") << QList<double>{1e15, 0.5} << 1000000000000000.5;
    QTest::newRow("a thousand amounts of 9e14")
        << QList<double>(1000, 9e14) << 9e17;
    QTest::newRow("past 64 bits in ten-thousandths, back below")
        << QList<double>{4e18, 4e18, -4e18, 0.25} << 4e18;
    QTest::newRow("too large to keep") << QList<double>{1, 1e36} << 0.0;
    QTest::newRow("no number") << QList<double>{1, qInf()} << 0.0;
}

void TstResumenPendientes::montosGrandes()
{
    QFETCH(QList<double>, importes);
    QFETCH(double, total);
    ResumenPendientes resumen(Hoy);
    for (int i = 0; i < importes.size(); ++i) {
        FilaComprobante fila;
        // Vouchers alternate between sellers "1" and "2".
        fila.vendedor = QString::number(i % 2 + 1);
        fila.fecha = Hoy;
        fila.importe = importes[i];
        fila.kilos = 1;
        // Only the last voucher of a refusing row is expected to throw.
        if (total == 0 && i == importes.size() - 1) {
            try {
                resumen.agregar(fila);
                QFAIL("the amount was added");
            } catch (const AppError& e) {
                // A refused amount throws AppError number 6.
                QCOMPARE(e.number, 6L);
            }
        } else {
            resumen.agregar(fila);
        }
    }
    if (total == 0) {
        // The refused voucher counts nowhere: neither its seller's line nor the total.
        QCOMPARE(resumen.total().comprobantes, long(importes.size() - 1));
        // Each voucher weighs 1, so the total kilos equal the accepted count.
        QCOMPARE(resumen.total().kilos, double(importes.size() - 1));
        // In the refusing rows, the refused voucher was the only one of seller "2", whose line
        // must count none.
        QCOMPARE(resumen.vendedores().value(1).comprobantes, 0L);
        return;
    }
    QCOMPARE(resumen.total().importe, total);
    // Every voucher of the accepted rows is counted in the total.
    QCOMPARE(resumen.total().comprobantes, long(importes.size()));
}

QTEST_GUILESS_MAIN(TstResumenPendientes)
#include "tst_resumenpendientes.moc"
