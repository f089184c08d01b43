// The delivery core without a window: the query's rows and totals, the generation's
// files and the import's effects, on small SQLite databases.
#include "BaseComprobantes.h"
#include "ConsultaComprobantes.h"
#include "DB_Dll.h"
#include "IntercambioEscritor.h"
#include "IntercambioPrueba.h"
#include "ModGlobal.h"
#include "Novedades.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "Utiles.h"
#include <QtTest>

namespace {
// Everything a run hands on, as text.
struct Registro : DestinoConsulta {
    // Keeps the order in which the run calls the destination's hooks other than the per-row ones,
    // so the test can require exactly clear, sort and totals.
    QStringList eventos;
    QStringList pendientes, entregados;
    QStringList totalesTexto;
    void vaciar() override { eventos << "vaciar"; }
    void pendiente(const FilaComprobante& f) override
    {
        // Flattens a pending row into one text: key, cells, seller, ISO date, packages, kilos and
        // amount joined by "|"; the checks below match its start and end, so changing this field
        // order changes what they expect.
        pendientes << f.clave + "|" + f.celdas.join("|") + "|" + f.vendedor + "|" + f.fecha.toString(Qt::ISODate)
                          + "|" + QString::number(f.bultos) + "|" + QString::number(f.kilos) + "|"
                          + QString::number(f.importe);
    }
    // Delivered rows keep only their key and packages, which is all the checks compare.
    void entregado(const FilaComprobante& f) override { entregados << f.clave + "|" + QString::number(f.bultos); }
    void ordenar() override { eventos << "ordenar"; }
    void totales(const TotalesConsulta& t) override
    {
        eventos << "totales";
        // The totals are kept as the texts the consultation shows, so the check covers their
        // formatting as well as their values.
        totalesTexto = t.textos();
    }
};

// Builds a decimal as the system locale writes it, e.g. dec("12", "5") is "12.5" with a point
// locale and "12,5" with a comma one, so the totals check holds under either.
QString dec(const char* entero, const char* decimales)
{
    return QString::fromLatin1(entero) + QLocale::system().decimalPoint() + QString::fromLatin1(decimales);
}
}  // namespace

class TstConsultaComprobantes : public QObject {
    Q_OBJECT
private slots:
    void filasYTotales();
    void generacionEscribeElParApartado();
    void importacionFechaYGuardaClave();
    void fechasImposiblesSeRechazan_data();
    void fechasImposiblesSeRechazan();
};

void TstConsultaComprobantes::filasYTotales()
{
    TempFolder tmp;
    BaseComprobantes base(tmp.file("ventas.db"));
    base.sembrar();
    ScriptedPrompts prompts;
    // The system must start on this database before a consultation runs; FinalizarSistema at the
    // end closes what it opened.
    QVERIFY(ModGlobal::IniciarSistema(base.parametros()));

    FiltrosConsulta f;
    // Dates go as dd/MM/yyyy text, the form the date checks of this file accept and reject.
    f.fechaDesde = "01/03/2004";
    // The types are SQL list text, leading space included, put into the statement as given.
    f.tipos = " ('FA','RE')";
    f.orden = 0;
    Registro r;
    // Without a writer, every row reaches the Registro.
    QVERIFY(ConsultaComprobantes(f, "V_MV_CPTE", r).ejecutar());

    // Clearing comes before any row, and sorting and totals only after all rows were handed on.
    QCOMPARE(r.eventos, (QStringList{"vaciar", "ordenar", "totales"}));
    QCOMPARE(r.pendientes.size(), 3);
    // Statement order: seller, then date; packages from the lines, 6.5 rounding to 6.
    QVERIFY2(r.pendientes[0].startsWith("A1|FA|0001-00000001|"), qPrintable(r.pendientes[0]));
    // After the cells come seller 1, the date, then packages, kilos and amount.
    QVERIFY2(r.pendientes[0].endsWith("|1|2004-03-01|6|10.25|100.5"), qPrintable(r.pendientes[0]));
    QVERIFY2(r.pendientes[1].startsWith("A2|RE|"), qPrintable(r.pendientes[1]));
    QVERIFY2(r.pendientes[2].startsWith("A3|FA|0001-00000003|"), qPrintable(r.pendientes[2]));
    // A voucher with no lines yields zero packages, kilos and amount here.
    QVERIFY2(r.pendientes[2].endsWith("|2|2004-03-05|0|0|0"), qPrintable(r.pendientes[2]));
    // Delivered rows come in the statement's order, A7 before A5.
    QCOMPARE(r.entregados, (QStringList{"A7|2", "A5|2"}));
    // Compared as text, so each figure's count of decimals matters too: 150.50 keeps two, 0.625
    // three.
    QCOMPARE(r.totalesTexto, (QStringList{"3", "3", dec("12", "5"), dec("0", "625"), dec("150", "50")}));
    QCOMPARE(prompts.count(), 0);
    ModGlobal::FinalizarSistema();
}

void TstConsultaComprobantes::generacionEscribeElParApartado()
{
    IntercambioPrueba b;
    ScriptedPrompts prompts;
    const QString carpeta = b.tmp().makeFolder("vdor1");
    b.vendedor("   1", "Ana", carpeta);
    b.comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Juan", "Calle 1", "Pueblo", "   1"});
    b.comprobante({2, "FA", "0001-00000002", "2004-03-02", "C002", "Ana", "Calle 2", "Pueblo", "   1"});
    b.linea("FA", "0001-00000001", "ART1", "Yerba", 5);
    b.linea("FA", "0001-00000002", "ART2", "Azucar", 2);
    b.linea("FA", "0001-00000002", "ART3", "Sal", 1);
    // An existing customers file is in the folder before the generation runs.
    IntercambioPrueba::escribir(carpeta + "CLIENTES.TXT", QByteArray(171, 'v'));
    b.conectar();

    FiltrosConsulta f;
    f.fechaDesde = "01/01/2000";
    Registro r;
    IntercambioEscritor escritor;
    // With a writer, pending vouchers go to the seller's files instead of the Registro, which is
    // why no pending row is seen.
    QVERIFY(ConsultaComprobantes(f, "V_MV_CPTE", r, &escritor).ejecutar());

    QVERIFY(r.pendientes.isEmpty());
    // The new file has 342 bytes for the two vouchers; the old 171 bytes of 'v' are gone from it.
    QCOMPARE(IntercambioPrueba::leer(carpeta + "CLIENTES.TXT").size(), 2 * 171);
    const QByteArray detalle = IntercambioPrueba::leer(carpeta + "DETALLE.TXT");
    // One 60-byte record per line of the two vouchers, three in all; the type is padded to four
    // characters.
    QCOMPARE(detalle.size(), 3 * 60);
    QCOMPARE(detalle.left(4), QByteArray("FA  "));
    // Nothing written aside is left behind, and the old file is kept whole.
    QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), (QStringList{"CLIENTES.TXT", "DETALLE.TXT"}));
    // The replaced file was copied once into a folder whose name ends in the seller's trimmed
    // code.
    QCOMPARE(b.testigos().size(), 1);
    QVERIFY(b.testigos().first().endsWith("-1/CLIENTES.TXT"));
    QCOMPARE(prompts.count(), 0);
}

void TstConsultaComprobantes::importacionFechaYGuardaClave()
{
    IntercambioPrueba b;
    ScriptedPrompts prompts;
    const QString carpeta = b.tmp().makeFolder("vdor1");
    b.vendedor("   1", "Ana", carpeta);
    b.cliente("C001", QVariant());
    b.comprobante({1, "FA", "0001-00000001", "2004-03-01", "C001", "Juan", "Calle 1", "Pueblo", "   1"});
    Def_ClientePalm reg;
    reg.Cuenta = "C001";
    reg.Tc = "FA";
    reg.IdComprobante = "0001-00000001";
    // "E" marks the voucher delivered.
    reg.Estado = "E";
    reg.Clave = "9876";
    // Day-first date and hour together become the stored "2024-03-16 09:15:00".
    reg.FechaEntrega = "16/03/2024";
    reg.HoraEntrega = "09:15";
    IntercambioPrueba::escribir(carpeta + "ClientesHH.txt", reg.bytes());
    b.conectar();

    // Sellers are passed by their padded codes, as stored.
    const Novedades::Resumen res = Novedades().CargarNovedades({"   1"});
    QCOMPARE(res.fechados, 1L);
    QCOMPARE(res.claves, 1L);
    QCOMPARE(res.guardados, 1L);
    QCOMPARE(b.valor("SELECT FechaEntrega FROM V_MV_CPTE WHERE Id = 1"), QStringLiteral("2024-03-16 09:15:00"));
    // The key is stored encoded; decoding it must give back the handheld's "9876".
    QCOMPARE(Utiles::DecodificarClave(b.valor("SELECT Clave FROM MA_CUENTASADIC WHERE Codigo = 'C001'")),
             QStringLiteral("9876"));
    // The import consumes the results file and keeps one copy with the same bytes in TESTIGO.
    QVERIFY(!QFile::exists(carpeta + "ClientesHH.txt"));
    QCOMPARE(b.testigos().size(), 1);
    QCOMPARE(IntercambioPrueba::leer(b.tmp().file("TESTIGO/" + b.testigos().first())), reg.bytes());
    QCOMPARE(prompts.count(), 0);
}

void TstConsultaComprobantes::fechasImposiblesSeRechazan_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("campo");  // the field the message names; empty: accepted
    // A day the month lacks is refused, not rolled into March.
    QTest::newRow("31 de febrero") << "31/02/2026" << "" << "Fecha Desde";
    QTest::newRow("letras") << "01/03/2004" << "garbage" << "Fecha Hasta";
    // Month 13 fails only because the text is read day first.
    QTest::newRow("mes 13") << "01/13/2004" << "" << "Fecha Desde";
    // A leap day in a leap year is accepted.
    QTest::newRow("bisiesto") << "29/02/2024" << "31/12/2024" << "";
    // Empty dates are no error: no limit is set.
    QTest::newRow("vacias") << "" << "" << "";
}

void TstConsultaComprobantes::fechasImposiblesSeRechazan()
{
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, campo);
    FiltrosConsulta f;
    f.fechaDesde = desde;
    f.fechaHasta = hasta;
    const QString error = f.errorFechas();
    // An error appears exactly in the rows that name a field.
    QCOMPARE(error.isEmpty(), campo.isEmpty());
    if (!campo.isEmpty()) {
        QVERIFY2(error.contains("\"" + campo + "\""), qPrintable(error));
        // The message must also quote the offending text: desde when hasta is empty or the field
        // is Fecha Desde, otherwise hasta, e.g. "garbage" for the letters row.
        QVERIFY2(error.contains(hasta.isEmpty() || campo == "Fecha Desde" ? desde : hasta), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TstConsultaComprobantes)
#include "tst_consultacomprobantes.moc"
