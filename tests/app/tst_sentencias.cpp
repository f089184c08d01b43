// The statements of the voucher query and the text of the selected voucher types.
#include "FiltrosConsulta.h"
#include <QTest>

// Registers FiltrosConsulta as a metatype, which QTest::addColumn and QFETCH need before a filter
// set can travel as a data-table column.
Q_DECLARE_METATYPE(FiltrosConsulta)

namespace {
// The filter values that are typed, by the index used in the data tables.
QString FiltrosConsulta::*const Tecleados[] = {
    &FiltrosConsulta::clienteDesde, &FiltrosConsulta::clienteHasta,  &FiltrosConsulta::fechaDesde,
    &FiltrosConsulta::fechaHasta,   &FiltrosConsulta::vendedorDesde, &FiltrosConsulta::vendedorHasta,
};
}  // namespace

// Compares the SQL text that FiltrosConsulta builds against exact expected strings, so every
// doubled blank and the order of the conditions are part of what is checked.
class TestSentencias : public QObject {
    Q_OBJECT

private slots:
    void pendientes_data();
    void pendientes();
    void entregadosNoLlevanOrdenSecundario();
    void valoresConApostrofe_data();
    void valoresConApostrofe();
    void tiposElegidos_data();
    void tiposElegidos();
};

// Each row pairs a filter set with its full statement. The conditions come in the order customer,
// date, seller, types, then the delivery test. The order clause is idvendedor plus the keys of the
// chosen option: 0 gives Fecha,tc,idcomprobante; 1 gives tc,idcomprobante,Fecha; 2 gives Nombre; 3
// gives Localidad.
void TestSentencias::pendientes_data()
{
    QTest::addColumn<FiltrosConsulta>("filtros");
    QTest::addColumn<QString>("sentencia");

    // orden is left at its default here, and the expected text shows that default giving the first
    // option's keys.
    FiltrosConsulta ejemplo;
    ejemplo.fechaDesde = QStringLiteral("01/03/2004");
    // tipos is pasted after "TC in " as it stands, so it carries its own leading blank and
    // parentheses, the query form that FComprobantes returns.
    ejemplo.tipos = QStringLiteral(" ('FA','RE')");
    QTest::newRow("date from, two types, first option")
        << ejemplo
        << QStringLiteral("SELECT  *  FROM V_MV_CPTE WHERE   FECHA >=  '01/03/2004'  AND  TC in  ('FA','RE')  "
                          "AND (FechaEntrega is null)  order by idvendedor,Fecha,tc,idcomprobante");

    FiltrosConsulta clientes;
    clientes.clienteDesde = QStringLiteral("C1");
    clientes.clienteHasta = QStringLiteral("C2");
    clientes.fechaDesde = QStringLiteral("13/12/2026");
    clientes.orden = 2;
    // The spacing after WHERE depends on which condition comes first: two blanks before CUENTA
    // here, three before FECHA in the first row.
    QTest::newRow("customer range first, then the date")
        << clientes
        << QStringLiteral("SELECT  *  FROM V_MV_CPTE WHERE  CUENTA >= 'C1'  AND  CUENTA <=  'C2'  AND  FECHA >=  "
                          "'13/12/2026'  AND (FechaEntrega is null)  order by idvendedor,Nombre");

    FiltrosConsulta todos;
    todos.clienteDesde = QStringLiteral("A");
    todos.clienteHasta = QStringLiteral("B");
    todos.fechaDesde = QStringLiteral("01/01/2004");
    todos.fechaHasta = QStringLiteral("31/01/2004");
    // Seller codes are compared as padded text, so '   1' keeps its blanks inside the literal.
    todos.vendedorDesde = QStringLiteral("   1");
    todos.vendedorHasta = QStringLiteral("  12");
    todos.tipos = QStringLiteral(" ('FA')");
    todos.orden = 1;
    QTest::newRow("every filter, second option")
        << todos
        << QStringLiteral("SELECT  *  FROM V_MV_CPTE WHERE  CUENTA >= 'A'  AND  CUENTA <=  'B'  AND  FECHA >=  "
                          "'01/01/2004'  AND  FECHA <=  '31/01/2004'  AND  IDVENDEDOR >=  '   1'  AND  "
                          "IDVENDEDOR <=  '  12'  AND  TC in  ('FA')  AND (FechaEntrega is null)  "
                          "order by idvendedor,tc,idcomprobante,Fecha");

    FiltrosConsulta localidad;
    localidad.fechaHasta = QStringLiteral("31/01/2004");
    localidad.vendedorHasta = QStringLiteral("   3");
    localidad.orden = 3;
    // Neither customer field is set, so FECHA <= opens the clause with the three-blank spacing and
    // no leading AND.
    QTest::newRow("conditions without a first one, fourth option")
        << localidad
        << QStringLiteral("SELECT  *  FROM V_MV_CPTE WHERE   FECHA <=  '31/01/2004'  AND  IDVENDEDOR <=  '   3'  "
                          "AND (FechaEntrega is null)  order by idvendedor,Localidad");

    FiltrosConsulta ninguna;
    ninguna.fechaDesde = QStringLiteral("01/01/2004");
    // A value outside 0 to 3 adds no secondary key, leaving only idvendedor.
    ninguna.orden = -1;
    QTest::newRow("no ordering option chosen")
        << ninguna
        << QStringLiteral("SELECT  *  FROM V_MV_CPTE WHERE   FECHA >=  '01/01/2004'  AND (FechaEntrega is null)  "
                          "order by idvendedor");
}

void TestSentencias::pendientes()
{
    QFETCH(FiltrosConsulta, filtros);
    QFETCH(QString, sentencia);
    // The view name is passed in and appears after FROM, so the same filters can be run against
    // another view.
    QCOMPARE(filtros.sentenciaPendientes(QStringLiteral("V_MV_CPTE")), sentencia);
}

// The delivered statement tests "is not null" and ignores orden: with orden 2 the pending
// statement would end in idvendedor,Nombre.
void TestSentencias::entregadosNoLlevanOrdenSecundario()
{
    FiltrosConsulta f;
    f.fechaDesde = QStringLiteral("01/03/2004");
    f.tipos = QStringLiteral(" ('FA','RE')");
    f.orden = 2;
    QCOMPARE(f.sentenciaEntregados(QStringLiteral("V_MV_CPTE")),
             QStringLiteral("SELECT  *  FROM V_MV_CPTE WHERE   FECHA >=  '01/03/2004'  AND  TC in  ('FA','RE')  "
                            "AND (FechaEntrega is not null)  order by idvendedor"));
}

void TestSentencias::valoresConApostrofe_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("condicion");
    // The index selects the field through Tecleados, 0 to 5 in the order customer, date, seller,
    // each as from then to. Every expected value has each apostrophe doubled, so x' OR '1'='1
    // becomes 'x'' OR ''1''=''1' and stays one literal.
    QTest::newRow("customer from") << 0 << " WHERE  CUENTA >= 'x'' OR ''1''=''1' ";
    QTest::newRow("customer to") << 1 << " WHERE   CUENTA <=  'x'' OR ''1''=''1' ";
    QTest::newRow("date from") << 2 << " WHERE   FECHA >=  'x'' OR ''1''=''1' ";
    QTest::newRow("date to") << 3 << " WHERE   FECHA <=  'x'' OR ''1''=''1' ";
    QTest::newRow("seller from") << 4 << " WHERE   IDVENDEDOR >=  'x'' OR ''1''=''1' ";
    QTest::newRow("seller to") << 5 << " WHERE   IDVENDEDOR <=  'x'' OR ''1''=''1' ";
}

void TestSentencias::valoresConApostrofe()
{
    QFETCH(int, campo);
    QFETCH(QString, condicion);
    // A typed apostrophe stays inside its literal: the value is compared, never run.
    FiltrosConsulta f;
    // Sets only the one field chosen through the member pointer; the others stay empty, so the
    // clause holds a single term.
    f.*Tecleados[campo] = QStringLiteral("x' OR '1'='1");
    // condicion() yields just the WHERE part, ending in a blank, with no SELECT, delivery test or
    // order clause.
    QCOMPARE(f.condicion(), condicion);
}

void TestSentencias::tiposElegidos_data()
{
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("reporte");
    // Only the code at the end of each entry, without its blanks, reaches the result. The query
    // form quotes each code, ('FA','RE'); the report form quotes the joined list once, ('FA,RE').
    QTest::newRow("two types") << QStringList{QStringLiteral("Factura A /    FA"), QStringLiteral("Remito /    RE  ")}
                               << " ('FA','RE')"
                               << " ('FA,RE')";
    // No entries give an empty string in both forms, not empty parentheses.
    QTest::newRow("none") << QStringList{} << "" << "";
    // A four-letter code is kept whole in both forms.
    QTest::newRow("a code of four letters") << QStringList{QStringLiteral("Otro /    ABCD")} << " ('ABCD')"
                                            << " ('ABCD')";
}

void TestSentencias::tiposElegidos()
{
    QFETCH(QStringList, entradas);
    QFETCH(QString, consulta);
    QFETCH(QString, reporte);
    // false asks for the query form, true for the report form.
    QCOMPARE(FiltrosConsulta::FComprobantes(entradas, false), consulta);
    QCOMPARE(FiltrosConsulta::FComprobantes(entradas, true), reporte);
}

// No application object is created: the checks only build strings.
QTEST_APPLESS_MAIN(TestSentencias)
#include "tst_sentencias.moc"
