// The selection-formula language of the report engine, the formula built from a
// filter list, and the formula texts handed to a report.
#include "AppError.h"
#include "Formula.h"
#include "FormulaParametro.h"
#include "MotorReportes.h"
#include "ReporteErrores.h"
#include <QDate>
#include <QDateTime>
#include <QtTest>

namespace {
// These name the values of fila() in the same order, and vincular receives them with kVista so
// that a formula can refer to them.
const QStringList kColumnas = {QStringLiteral("Tc"), QStringLiteral("IdComprobante"), QStringLiteral("Fecha"),
                               QStringLiteral("IdVendedor"), QStringLiteral("Importe"), QStringLiteral("Nombre"),
                               QStringLiteral("FechaEntrega")};
// The only view a formula may name; the "another view" row expects any other view to be an error.
const QString kVista = QStringLiteral("V_MV_CPTE");

// A voucher row as the result set gives it.
QList<QVariant> fila(const QString& tc, const QVariant& fecha, const QString& vendedor = QStringLiteral("   7"),
                     double importe = 100, const QVariant& entrega = QVariant())
{
    // There is one value per kColumnas entry. The name holds an apostrophe and an accented letter
    // for the quoting and case rows, and entrega defaults to a null QVariant for the Null rows.
    return {tc, QStringLiteral("0001-00000042"), fecha, vendedor, importe, QStringLiteral("O'Brien & Cía"), entrega};
}

ReporteFiltro filtro(const QString& desde, const QString& hasta, const QString& campo, qint16 tipo)
{
    ReporteFiltro f;
    f.desde = desde;
    f.hasta = hasta;
    f.campo = campo;
    f.tipo = tipo;
    return f;
}

// Parsing, binding and evaluating happen in one call, so errors from any step arrive here as
// AppError.
bool seleccionada(const QString& texto, const QList<QVariant>& f)
{
    Formula formula(texto);
    formula.vincular(kVista, kColumnas);
    return formula.seleccionada(f);
}
}  // namespace

class TstFormula : public QObject {
    Q_OBJECT

private slots:
    void armarFormula_data();
    void armarFormula();
    void armarFormulaRechazaFiltros_data();
    void armarFormulaRechazaFiltros();
    void seleccion_data();
    void seleccion();
    void errorConPosicion_data();
    void errorConPosicion();
    void formulaArmadaSeleccionaSuRango();
    void parametro_data();
    void parametro();
    void parametroMalEscrito_data();
    void parametroMalEscrito();
};

void TstFormula::armarFormula_data()
{
    QTest::addColumn<QList<ReporteFiltro>>("filtros");
    QTest::addColumn<QString>("esperada");
    const QString fecha = QStringLiteral("{V_MV_CPTE.Fecha}");
    const QString vendedor = QStringLiteral("{V_MV_CPTE.IdVendedor}");
    const ReporteFiltro vacio;

    // Dates typed as dd/mm/yyyy come out as Date(yyyy, mm, dd). Two filled bounds give "in ... to
    // ...", and each clause is parenthesised and joined with " and ".
    QTest::newRow("dates and sellers, entry 0 empty")
        << QList<ReporteFiltro>{vacio, filtro("01/03/2004", "31/03/2004", fecha, 7), filtro("1", "12", vendedor, 129)}
        << "({V_MV_CPTE.Fecha} in Date(2004, 03, 01) to Date(2004, 03, 31)) and ({V_MV_CPTE.IdVendedor} in '1' to '12')";
    // A single from bound gives ">=" and a single to bound gives "<=". Day and month are padded to
    // two digits, so "1/3/2004" becomes Date(2004, 03, 01).
    QTest::newRow("only the from date")
        << QList<ReporteFiltro>{vacio, filtro("1/3/2004", "", fecha, 7), filtro("", "", vendedor, 129)}
        << "({V_MV_CPTE.Fecha} >= Date(2004, 03, 01))";
    QTest::newRow("only the to seller")
        << QList<ReporteFiltro>{vacio, filtro("", "", fecha, 7), filtro("", "5", vendedor, 129)}
        << "({V_MV_CPTE.IdVendedor} <= '5')";
    // A bound of one blank counts as empty. With every bound blank the result is an empty formula,
    // which must still replace the "stale" text.
    QTest::newRow("everything blank") << QList<ReporteFiltro>{vacio, filtro("", "", fecha, 7), filtro(" ", "", vendedor, 129)}
                                      << "";
    QTest::newRow("apostrophe in a text bound")
        << QList<ReporteFiltro>{vacio, filtro("O'Brien", "", QStringLiteral("{V_MV_CPTE.Nombre}"), 200)}
        << "({V_MV_CPTE.Nombre} >= 'O''Brien')";
    QTest::newRow("number bounds") << QList<ReporteFiltro>{filtro("10", "20.5", QStringLiteral("{V_MV_CPTE.Importe}"), 5)}
                                   << "({V_MV_CPTE.Importe} in 10 to 20.5)";
}

void TstFormula::armarFormula()
{
    QFETCH(QList<ReporteFiltro>, filtros);
    QFETCH(QString, esperada);
    // Starting from a non-empty value shows that ArmarFormula overwrites its output instead of
    // appending to it.
    QString formula = QStringLiteral("stale");
    MotorReportes::instance().ArmarFormula(filtros, formula);
    QCOMPARE(formula, esperada);
    // Each built formula must also parse and bind; vincular throws AppError otherwise.
    Formula(formula).vincular(kVista, kColumnas + QStringList{QStringLiteral("Nombre")});  // it parses
}

void TstFormula::armarFormulaRechazaFiltros_data()
{
    QTest::addColumn<ReporteFiltro>("entrada");
    QTest::addColumn<QString>("mencion");
    // 31/02/2004 is not a calendar date, so it is rejected and quoted in the message.
    QTest::newRow("no date") << filtro("31/02/2004", "", "{V_MV_CPTE.Fecha}", 7) << "31/02/2004";
    QTest::newRow("no number") << filtro("diez", "", "{V_MV_CPTE.Importe}", 5) << "diez";
    QTest::newRow("unknown type") << filtro("a", "b", "{V_MV_CPTE.Tc}", 72) << "72";
    // A field not written in braces is rejected, and the message shows the expected
    // {Vista.Columna} form.
    QTest::newRow("field without braces") << filtro("a", "b", "V_MV_CPTE.Tc", 129) << "{Vista.Columna}";
}

void TstFormula::armarFormulaRechazaFiltros()
{
    QFETCH(ReporteFiltro, entrada);
    QFETCH(QString, mencion);
    QString formula;
    try {
        // The filter under test sits at index 1, behind an empty entry.
        MotorReportes::instance().ArmarFormula({ReporteFiltro(), entrada}, formula);
        QFAIL("the filter was accepted");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrReporte::Formula);
        QVERIFY2(e.description.contains(mencion), qPrintable(e.description));
    }
}

void TstFormula::seleccion_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QList<QVariant>>("row");
    QTest::addColumn<bool>("selected");
    const QDate d(2004, 3, 15);
    // Both ends of the range are inclusive, and a date with a time on the last day still counts as
    // inside.
    const QString rango = QStringLiteral("{V_MV_CPTE.Fecha} in Date(2004, 3, 1) to Date(2004, 3, 31)");

    QTest::newRow("range, inside") << rango << fila("FA", d) << true;
    QTest::newRow("range, first day") << rango << fila("FA", QDate(2004, 3, 1)) << true;
    QTest::newRow("range, last day with a time") << rango << fila("FA", QDateTime(QDate(2004, 3, 31), QTime(18, 30))) << true;
    QTest::newRow("range, the day after") << rango << fila("FA", QDate(2004, 4, 1)) << false;
    // A date kept as ISO text in the row is still compared as a date.
    QTest::newRow("range, date kept as ISO text") << rango << fila("FA", QStringLiteral("2004-03-02")) << true;
    QTest::newRow("open above") << "{V_MV_CPTE.Fecha} >= Date(2004,3,16)" << fila("FA", d) << false;
    QTest::newRow("open below") << "{V_MV_CPTE.Fecha} <= Date(2004,3,15)" << fila("FA", d) << true;
    QTest::newRow("empty formula selects all") << "  " << fila("ZZ", d) << true;

    // The quoted list is split on commas and matched item by item, ignoring case. So "F" matches
    // neither "FA" nor "RE", and a blank type matches nothing. The view and column are also
    // written in another case.
    const QString tipos = QStringLiteral("({V_MV_Cpte.TC} in ('FA,RE'))");
    QTest::newRow("types clause, FA") << tipos << fila("FA", d) << true;
    QTest::newRow("types clause, RE in lower case") << tipos << fila("re", d) << true;
    QTest::newRow("types clause, NC") << tipos << fila("NC", d) << false;
    QTest::newRow("types clause, F is no item of FA,RE") << tipos << fila("F", d) << false;
    QTest::newRow("types clause, blank type") << tipos << fila("", d) << false;

    const QString vendedores = QStringLiteral("{V_MV_CPTE.IdVendedor} in '1' to '12'");
    // These rows expect digit codes to compare by value once the blanks are dropped: 7 lies in 1
    // to 12 and 13 does not. The letter row compares as text, and "  B2" lies between A and C.
    QTest::newRow("right-aligned code inside typed bounds") << vendedores << fila("FA", d, "   7") << true;
    QTest::newRow("right-aligned code beyond typed bounds") << vendedores << fila("FA", d, "  13") << false;
    QTest::newRow("letter codes compare as text") << "{V_MV_CPTE.IdVendedor} in 'A' to 'C'" << fila("FA", d, "  B2") << true;

    // Because and binds tighter, this reads NC or (FA and Importe > 500), so an NC row is
    // selected. The parentheses in the next row make the and fail on the default amount 100.
    QTest::newRow("and binds tighter than or")
        << "{V_MV_CPTE.Tc} = 'NC' or {V_MV_CPTE.Tc} = 'FA' and {V_MV_CPTE.Importe} > 500" << fila("NC", d) << true;
    QTest::newRow("parentheses first")
        << "({V_MV_CPTE.Tc} = 'NC' or {V_MV_CPTE.Tc} = 'FA') and {V_MV_CPTE.Importe} > 500" << fila("NC", d) << false;
    // not covers the whole comparison. In the next row, not binds tighter than and, so "not Tc =
    // 'FA'" is true for RE but Importe <> 100 is false.
    QTest::newRow("not takes the whole comparison") << "not {V_MV_CPTE.Tc} = 'FA'" << fila("RE", d) << true;
    QTest::newRow("not before and") << "not {V_MV_CPTE.Tc} = 'FA' and {V_MV_CPTE.Importe} <> 100" << fila("RE", d) << false;
    QTest::newRow("field names in any case") << "{v_mv_cpte.importe} >= 100 AND {V_Mv_Cpte.TC} <> 'RE'" << fila("FA", d) << true;
    // Text may be in double quotes. Inside single quotes a doubled apostrophe stands for one, and
    // text equality ignores case.
    QTest::newRow("double quotes, doubled apostrophe")
        << "{V_MV_CPTE.Nombre} = \"O'Brien & Cía\" and {V_MV_CPTE.Nombre} = 'o''brien & cía'" << fila("FA", d) << true;
    // FechaEntrega is Null in fila. A comparison with Null selects nothing, stays unselected under
    // not, and gives way to a true operand of or.
    QTest::newRow("Null compares to nothing") << "{V_MV_CPTE.FechaEntrega} = Date(2004, 3, 15)" << fila("FA", d) << false;
    QTest::newRow("not of Null stays unselected") << "not ({V_MV_CPTE.FechaEntrega} = Date(2004, 3, 15))" << fila("FA", d) << false;
    QTest::newRow("true or Null is true")
        << "{V_MV_CPTE.Tc} = 'FA' or {V_MV_CPTE.FechaEntrega} = Date(2004, 3, 15)" << fila("FA", d) << true;
}

void TstFormula::seleccion()
{
    QFETCH(QString, formula);
    QFETCH(QList<QVariant>, row);
    QFETCH(bool, selected);
    QCOMPARE(seleccionada(formula, row), selected);
}

void TstFormula::errorConPosicion_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("posicion");
    QTest::addColumn<QString>("problema");
    // Positions count characters from 1. The field is 14 characters and " = " ends at 17, so the
    // end of the text is reported at 18.
    QTest::newRow("nothing after the sign") << "{V_MV_CPTE.Tc} = " << 18 << "termina";
    QTest::newRow("double equals") << "{V_MV_CPTE.Tc} == 'FA'" << 17 << "\"=\"";
    QTest::newRow("unclosed parenthesis") << "({V_MV_CPTE.Tc} = 'FA'" << 23 << "\")\"";
    QTest::newRow("unclosed text") << "{V_MV_CPTE.Tc} = 'FA" << 18 << "comilla";
    // An unclosed field is reported at its opening brace.
    QTest::newRow("unclosed field") << "{V_MV_CPTE.Tc = 'FA'" << 1 << "\"}\"";
    QTest::newRow("unknown character") << "{V_MV_CPTE.Tc} # 'FA'" << 16 << "#";
    // The 17-character field, a blank, ">=" and another blank put the bad Date at position 22.
    QTest::newRow("no such day") << "{V_MV_CPTE.Fecha} >= Date(2004, 2, 30)" << 22 << "Date(2004, 2, 30)";
    QTest::newRow("a text where a condition goes") << "{V_MV_CPTE.Tc} = 'FA' and 'x'" << 27 << "condición";
    QTest::newRow("words left over") << "{V_MV_CPTE.Tc} = 'FA' 'RE'" << 23 << "sobra";
    QTest::newRow("unknown column") << "{V_MV_CPTE.Tc} = 'FA' or {V_MV_CPTE.Nada} = 1" << 26 << "Nada";
    QTest::newRow("another view") << "{V_TA_CPTE.Tc} = 'FA'" << 1 << "V_TA_CPTE";
    QTest::newRow("a date against a text that is none") << "{V_MV_CPTE.Fecha} = 'pronto'" << 19 << "pronto";
    // in is not allowed on a date; it is reported at the operator, right after the field and a
    // blank, at 19.
    QTest::newRow("in on a date") << "{V_MV_CPTE.Fecha} in 'FA,RE'" << 19 << "in";
}

void TstFormula::errorConPosicion()
{
    QFETCH(QString, formula);
    QFETCH(int, posicion);
    QFETCH(QString, problema);
    try {
        seleccionada(formula, fila("FA", QDate(2004, 3, 15)));
        QFAIL("the formula was accepted");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrReporte::Formula);
        // The message must hold "posición N:", the whole formula and the word naming the problem.
        QVERIFY2(e.description.contains(QStringLiteral("posición %1:").arg(posicion)), qPrintable(e.description));
        QVERIFY2(e.description.contains(formula), qPrintable(e.description));
        QVERIFY2(e.description.contains(problema), qPrintable(e.description));
    }
}

void TstFormula::formulaArmadaSeleccionaSuRango()
{
    QString formula;
    // The filter list matches the window's layout: an empty entry, then the date range, then the
    // seller range.
    MotorReportes::instance().ArmarFormula(
        {ReporteFiltro(), filtro("01/03/2004", "31/03/2004", "{V_MV_CPTE.Fecha}", 7),
         filtro("1", "12", "{V_MV_CPTE.IdVendedor}", 129)},
        formula);
    formula += QStringLiteral(" and ({V_MV_Cpte.TC} in ('FA,RE'))");
    // 31 March, seller 12 at the upper bound, type RE: selected. Each following row changes one
    // thing (February, seller 20, type NC) and is rejected.
    QVERIFY(seleccionada(formula, fila("RE", QDate(2004, 3, 31), "  12")));
    QVERIFY(!seleccionada(formula, fila("RE", QDate(2004, 2, 29), "  12")));
    QVERIFY(!seleccionada(formula, fila("RE", QDate(2004, 3, 31), "  20")));
    QVERIFY(!seleccionada(formula, fila("NC", QDate(2004, 3, 31), "  12")));
}

void TstFormula::parametro_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("valor");
    // The expected values show the text between the first and the last apostrophe taken as the
    // value, with inner apostrophes and "=" signs kept.
    QTest::newRow("company") << "NombreEmpresa = 'Distribuidora Sur'" << "NombreEmpresa" << "Distribuidora Sur";
    // A value of one blank is kept as it is, not trimmed.
    QTest::newRow("no company row") << "NombreEmpresa = ' '" << "NombreEmpresa" << " ";
    QTest::newRow("order line keeps its blanks")
        << "Ordenado = ' Fecha: 01/03/2004-31/03/2004  '" << "Ordenado" << " Fecha: 01/03/2004-31/03/2004  ";
    QTest::newRow("apostrophes inside") << "TituloParametro = 'Pedidos de O'Brien's'" << "TituloParametro"
                                        << "Pedidos de O'Brien's";
    QTest::newRow("equals inside the value") << "TituloParametro = 'A = B'" << "TituloParametro" << "A = B";
}

void TstFormula::parametro()
{
    QFETCH(QString, texto);
    QFETCH(QString, nombre);
    QFETCH(QString, valor);
    const FormulaParametro p = FormulaParametro::leer(texto);
    QCOMPARE(p.nombre, nombre);
    QCOMPARE(p.valor, valor);
}

void TstFormula::parametroMalEscrito_data()
{
    QTest::addColumn<QString>("texto");
    // Each row must raise ErrReporte::Formula with the whole text quoted in the message.
    QTest::newRow("no equals sign") << "NombreEmpresa 'ACME'";
    QTest::newRow("no name") << " = 'ACME'";
    QTest::newRow("one apostrophe") << "NombreEmpresa = 'ACME";
    QTest::newRow("no apostrophes") << "NombreEmpresa = ACME";
    QTest::newRow("text after the value") << "NombreEmpresa = 'ACME' y más";
}

void TstFormula::parametroMalEscrito()
{
    QFETCH(QString, texto);
    try {
        FormulaParametro::leer(texto);
        QFAIL("the text was accepted");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrReporte::Formula);
        QVERIFY2(e.description.contains(texto), qPrintable(e.description));
    }
}

QTEST_GUILESS_MAIN(TstFormula)
#include "tst_formula.moc"
