// Result sets over a real SQLite file: reading, moving, Null against empty text,
// dates, and rows written back to tables and views.
#include "AppError.h"
#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include "SqlText.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {
// ta_configuracion has a primary key and mv_cpte has none. v_mv_cpte has an INSTEAD OF UPDATE
// trigger, while ss_ta_configuracion has no trigger. NOMBRE holds a Null ValorAux and VACIO an
// empty one, and two FA rows differ only in IdComprobante. NOCASE columns let 'nombre' and
// 'quva_vdor_1' find rows stored in upper case.
const char* const kSchema = R"(
CREATE TABLE ta_configuracion (Clave VARCHAR(50) COLLATE NOCASE PRIMARY KEY, Valor VARCHAR(255),
                               ValorAux VARCHAR(255) DEFAULT 'aux', Grupo VARCHAR(20), PoliticaNegocio BIT);
CREATE TABLE mv_cpte (Tc VARCHAR(2) COLLATE NOCASE, IdComprobante VARCHAR(13) COLLATE NOCASE, Fecha DATE,
                      FechaEntrega DATETIME, Importe NUMERIC(12,2), Kg REAL);
CREATE VIEW v_mv_cpte AS SELECT Tc, IdComprobante, Fecha, FechaEntrega, Importe FROM mv_cpte;
CREATE VIEW ss_ta_configuracion AS SELECT * FROM ta_configuracion;
CREATE TRIGGER v_mv_cpte_upd INSTEAD OF UPDATE ON v_mv_cpte BEGIN
  UPDATE mv_cpte SET FechaEntrega = NEW.FechaEntrega WHERE Tc = OLD.Tc AND IdComprobante = OLD.IdComprobante;
END;
INSERT INTO ta_configuracion VALUES ('NOMBRE', 'Distribuidora', NULL, 'DATOS', 0);
INSERT INTO ta_configuracion VALUES ('VACIO', '', '', 'DATOS', 0);
INSERT INTO mv_cpte VALUES ('FA', '0001-00000001', '2024-03-05', NULL, 100.5, 1.5);
INSERT INTO mv_cpte VALUES ('FA', '0001-00000002', '2024-03-06', '2024-03-07 10:30:00', 200, 2);
INSERT INTO mv_cpte VALUES ('RE', '0001-00000001', '2024-03-06', NULL, 50, 0.5);
)";
}  // namespace

class TestRecordset : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsRowsAndMoves();
    void nullStaysApartFromEmptyText();
    void readsDatesAsDates();
    void reportsObjectModelErrors_data();
    void reportsObjectModelErrors();
    void updatesTableByKey();
    void addsNewRowWithDefaults();
    void updatesTableWithoutKeyByRowid();
    void updatesViewByOriginalValues();
    void updatesPlainViewThroughItsTable();
    void refusesUpdateThatTouchesNoRow();
    void readOnlyOpenRefusesAssignment();
    void readsManyRowsIntoMemory();
    void resolvesNamesToPositions();
    void bindsValuesApartFromTheText();
    void textWithValuesWrittenInReadsAsWritten_data();
    void textWithValuesWrittenInReadsAsWritten();
    void textWithValuesWrittenInWritesBack();

private:
    // One database file per test function, plus the SQL trace, live in this folder; m_conn is
    // opened in init and closed in cleanup.
    QTemporaryDir m_dir;
    QString m_file;
    Connection m_conn;
};

// Every statement this run sends is traced, so that a test can see the text sent.
void TestRecordset::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set here, before init opens any connection. The test that reads the trace splits it on
    // newlines and looks for the statement as one line.
    qputenv("RUVANTO_TRAZA_SQL", m_dir.filePath(QStringLiteral("traza.sql")).toLocal8Bit());
}

void TestRecordset::init()
{
    QVERIFY(m_dir.isValid());
    // Each test function gets its own file. Opening with WriteOnly truncates it, so each data row
    // of the same function also starts from an empty file.
    m_file = m_dir.filePath(QStringLiteral("rs_%1.db").arg(QTest::currentTestFunction()));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    m_conn.open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=p;").arg(m_file));
    // The whole schema is one multi-statement text, run inside a single transaction.
    m_conn.beginTrans();
    m_conn.execute(QString::fromUtf8(kSchema));
    m_conn.commitTrans();
}

void TestRecordset::cleanup() { m_conn.close(); }

void TestRecordset::readsRowsAndMoves()
{
    Recordset rs;
    // Across these tests the last argument 1 opens read-only, as readOnlyOpenRefusesAssignment
    // shows, and 3 allows edits. State 1 means open and 0 means closed.
    rs.open(QStringLiteral("SELECT * FROM mv_cpte ORDER BY Tc, IdComprobante"), m_conn, 0, 1);
    QCOMPARE(rs.state(), 1);
    QCOMPARE(rs.recordCount(), 3L);
    QVERIFY(!rs.bof());
    QVERIFY(!rs.eof());
    rs.moveFirst();
    // Field names match regardless of case.
    QCOMPARE(rs.value(QStringLiteral("idcomprobante")).toString(), QStringLiteral("0001-00000001"));
    QCOMPARE(rs.field(0).name(), QStringLiteral("Tc"));
    rs.moveNext();
    rs.moveNext();
    QCOMPARE(rs.value(QStringLiteral("TC")).toString(), QStringLiteral("RE"));
    // Moving past the third row sets eof, and moveLast works from there.
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveLast();
    QCOMPARE(rs.value(QStringLiteral("Tc")).toString(), QStringLiteral("RE"));
    rs.movePrevious();
    rs.movePrevious();
    rs.movePrevious();
    // Three moves back from the last of three rows pass the first row, which sets bof.
    QVERIFY(rs.bof());
    rs.close();
    QCOMPARE(rs.state(), 0);
}

void TestRecordset::nullStaysApartFromEmptyText()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ta_configuracion ORDER BY Clave"), m_conn, 0, 1);
    // value() of a Null column is an invalid QVariant, and empty text is a valid one holding an
    // empty string. isNull() tells them apart in the same way.
    QVERIFY(!rs.value(QStringLiteral("ValorAux")).isValid());  // NOMBRE: Null
    QVERIFY(rs.field(QStringLiteral("ValorAux")).isNull());
    rs.moveNext();
    const QVariant empty = rs.value(QStringLiteral("ValorAux"));  // VACIO: ''
    QVERIFY(empty.isValid());
    QCOMPARE(empty.toString(), QString());
    QVERIFY(!rs.field(QStringLiteral("ValorAux")).isNull());
}

void TestRecordset::readsDatesAsDates()
{
    Recordset rs;
    // The day-first literal means 6 March 2024, yet it compares correctly with the ISO text
    // stored. So the FA and RE rows of that date match, two in all.
    rs.open(QStringLiteral("SELECT * FROM v_mv_cpte WHERE Fecha >= '06/03/2024' ORDER BY Tc"), m_conn, 0, 1);
    QCOMPARE(rs.recordCount(), 2L);
    QCOMPARE(rs.value(QStringLiteral("Fecha")), QVariant(QDate(2024, 3, 6)));
    QCOMPARE(rs.value(QStringLiteral("FechaEntrega")), QVariant(QDateTime(QDate(2024, 3, 7), QTime(10, 30))));
    // Field types follow the declared column types: DATE and DATETIME report different numbers,
    // and VARCHAR(2) gives a defined size of 2.
    QCOMPARE(rs.field(QStringLiteral("Fecha")).type(), 7);
    QCOMPARE(rs.field(QStringLiteral("FechaEntrega")).type(), 135);
    QCOMPARE(rs.field(QStringLiteral("Tc")).definedSize(), 2);
    rs.close();
    // An expression has no declared type: an exact ISO text still reads as a date.
    rs.open(QStringLiteral("SELECT MAX(Fecha) AS Ultima FROM mv_cpte"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("Ultima")), QVariant(QDate(2024, 3, 6)));
}

void TestRecordset::reportsObjectModelErrors_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<long>("number");
    // Step 0 uses a result set that was never opened; the others open one that has no rows, so
    // value and the moves have no current record.
    QTest::newRow("field of a closed result set") << 0 << ErrNum::ObjectClosed;
    QTest::newRow("unknown field name") << 1 << ErrNum::ItemNotFound;
    QTest::newRow("field index out of range") << 2 << ErrNum::ItemNotFound;
    QTest::newRow("value at EOF") << 3 << ErrNum::NoCurrentRecord;
    QTest::newRow("MoveNext at EOF") << 4 << ErrNum::NoCurrentRecord;
    QTest::newRow("MoveFirst on no rows") << 5 << ErrNum::NoCurrentRecord;
    QTest::newRow("open twice") << 6 << DbErrNum::ObjectOpen;
}

void TestRecordset::reportsObjectModelErrors()
{
    QFETCH(int, step);
    QFETCH(long, number);
    Recordset rs;
    try {
        if (step != 0)
            rs.open(QStringLiteral("SELECT * FROM ta_configuracion WHERE Clave = 'NINGUNA'"), m_conn, 0, 1);
        switch (step) {
        case 0: rs.field(QStringLiteral("Clave")); break;
        case 1: rs.field(QStringLiteral("NoExiste")); break;
        case 2: rs.field(7); break;
        case 3: rs.value(QStringLiteral("Clave")); break;
        case 4: rs.moveNext(); break;
        case 5: rs.moveFirst(); break;
        case 6: rs.open(QStringLiteral("SELECT 1"), m_conn); break;
        }
        // Reached only if the step raised nothing.
        QFAIL("no error was raised");
    } catch (const AppError& e) {
        QCOMPARE(e.number, number);
    }
    // After any of these errors, the empty result set is still at both bof and eof.
    if (step != 0) {
        QVERIFY(rs.bof());
        QVERIFY(rs.eof());
    }
}

void TestRecordset::updatesTableByKey()
{
    Recordset rs;
    // Table and column names in other case still resolve, and the key 'nombre' matches 'NOMBRE'
    // through the column's NOCASE collation.
    rs.open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'nombre'"), m_conn, 2, 3);
    QVERIFY(!rs.eof());
    rs.setValue(QStringLiteral("Valor"), QStringLiteral("Nueva"));
    rs.setValue(QStringLiteral("PoliticaNegocio"), false);
    // The new value reads back before update() is called.
    QCOMPARE(rs.value(QStringLiteral("Valor")).toString(), QStringLiteral("Nueva"));
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT Valor, Grupo FROM ta_configuracion WHERE Clave = 'NOMBRE'"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("Valor")).toString(), QStringLiteral("Nueva"));
    // Grupo was not assigned and keeps its value after the write.
    QCOMPARE(rs.value(QStringLiteral("Grupo")).toString(), QStringLiteral("DATOS"));
}

void TestRecordset::addsNewRowWithDefaults()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ta_configuracion WHERE Clave = 'QUVA_VDOR_1'"), m_conn, 2, 3);
    // The filter matches nothing, so addNew starts from an empty result set.
    QVERIFY(rs.eof());
    rs.addNew();
    rs.setValue(QStringLiteral("Grupo"), QStringLiteral("DATOS"));
    rs.setValue(QStringLiteral("Clave"), QStringLiteral("QUVA_VDOR_1"));
    rs.setValue(QStringLiteral("Valor"), QStringLiteral("/tmp/v1"));
    rs.update();
    // After update the new row is current and is counted.
    QCOMPARE(rs.recordCount(), 1L);
    QCOMPARE(rs.value(QStringLiteral("ValorAux")).toString(), QStringLiteral("aux"));  // the table's default, read back
    rs.close();
    Recordset check;
    check.open(QStringLiteral("SELECT Valor FROM ta_configuracion WHERE Clave = 'quva_vdor_1'"), m_conn, 0, 1);
    QCOMPARE(check.value(QStringLiteral("Valor")).toString(), QStringLiteral("/tmp/v1"));
    check.close();
    // A statement without rows runs and leaves the result set closed.
    check.open(QStringLiteral("DELETE FROM ta_configuracion WHERE Clave = 'QUVA_VDOR_1'"), m_conn, 0, 1);
    QCOMPARE(check.state(), 0);
    // Reopening the same object after the DELETE finds the row gone.
    check.open(QStringLiteral("SELECT * FROM ta_configuracion WHERE Clave = 'QUVA_VDOR_1'"), m_conn, 0, 1);
    QVERIFY(check.eof());
}

void TestRecordset::updatesTableWithoutKeyByRowid()
{
    Recordset rs;
    // Two rows share Tc and IdComprobante prefix; only the rowid tells them apart reliably.
    rs.open(QStringLiteral("SELECT Kg FROM mv_cpte WHERE Tc = 'FA' ORDER BY IdComprobante"), m_conn, 2, 3);
    QCOMPARE(rs.fieldCount(), 1);  // the rowid travels hidden
    // moveLast picks the FA row 0001-00000002, whose Kg is 2. The write must reach that row only
    // and leave the other at 1.5.
    rs.moveLast();
    rs.setValue(QStringLiteral("Kg"), 9.25);
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT Kg FROM mv_cpte ORDER BY Tc, IdComprobante"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("Kg")).toDouble(), 1.5);
    rs.moveNext();
    QCOMPARE(rs.value(QStringLiteral("Kg")).toDouble(), 9.25);
    rs.close();
    // The hidden rowid must not change what a column number in ORDER BY means.
    rs.open(QStringLiteral("SELECT IdComprobante, Kg FROM mv_cpte ORDER BY 1 DESC, Tc"), m_conn, 2, 3);
    // Descending on IdComprobante puts 0001-00000002 first; 0001-00000001 appears for both FA and
    // RE, and Tc breaks that tie.
    QCOMPARE(rs.value(QStringLiteral("IdComprobante")).toString(), QStringLiteral("0001-00000002"));
    rs.setValue(QStringLiteral("Kg"), 3);
    rs.update();
    // field(1) is Kg, so the written value is read back in place after update().
    QCOMPARE(rs.field(1).value().toInt(), 3);
}

void TestRecordset::updatesViewByOriginalValues()
{
    Recordset rs;
    // Lowercase keywords and names, on the view whose trigger writes FechaEntrega to mv_cpte by Tc
    // and IdComprobante.
    rs.open(QStringLiteral("select * from v_mv_cpte where tc = 'FA' and idcomprobante = '0001-00000001'"), m_conn, 2, 3);
    QCOMPARE(rs.recordCount(), 1L);
    // A day-first text assigned to a DATETIME column is converted right away and reads back as a
    // QDateTime.
    rs.setValue(QStringLiteral("FechaEntrega"), QStringLiteral("08/03/2024 17:45"));
    QCOMPARE(rs.value(QStringLiteral("FechaEntrega")), QVariant(QDateTime(QDate(2024, 3, 8), QTime(17, 45))));
    rs.update();
    rs.close();
    // Stored as ISO text, so that comparisons with ISO literals hold.
    rs.open(QStringLiteral("SELECT FechaEntrega FROM mv_cpte WHERE FechaEntrega = '2024-03-08 17:45:00'"), m_conn, 0, 1);
    QCOMPARE(rs.recordCount(), 1L);
    try {
        Recordset bad;
        bad.open(QStringLiteral("SELECT * FROM v_mv_cpte WHERE Tc = 'RE'"), m_conn, 2, 3);
        // A text that is no date fails at setValue with DataConversion, before any update is
        // tried.
        bad.setValue(QStringLiteral("FechaEntrega"), QStringLiteral("no es fecha"));
        QFAIL("a text that is no date was accepted");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrNum::DataConversion);
    }
}

void TestRecordset::updatesPlainViewThroughItsTable()
{
    // A view without an update trigger cannot take an UPDATE in SQLite; its row is
    // written to the table its columns come from, as ADO writes to the base table.
    Recordset rs;
    // The view's name in upper case still resolves.
    rs.open(QStringLiteral("SELECT * FROM SS_TA_CONFIGURACION WHERE Clave = 'VACIO'"), m_conn, 2, 3);
    rs.setValue(QStringLiteral("Valor"), QStringLiteral("lleno"));
    rs.update();
    rs.close();
    rs.open(QStringLiteral("SELECT Valor FROM ta_configuracion WHERE Clave = 'VACIO'"), m_conn, 0, 1);
    QCOMPARE(rs.value(QStringLiteral("Valor")).toString(), QStringLiteral("lleno"));
}

void TestRecordset::refusesUpdateThatTouchesNoRow()
{
    Recordset rs;
    // The row is found again by its original values, Importe among them. The UPDATE below changes
    // Importe from 50 to 51, so the write back no longer finds the row.
    rs.open(QStringLiteral("SELECT * FROM v_mv_cpte WHERE Tc = 'RE'"), m_conn, 2, 3);
    m_conn.execute(QStringLiteral("UPDATE mv_cpte SET Importe = 51 WHERE Tc = 'RE'"));  // changed behind its back
    rs.setValue(QStringLiteral("FechaEntrega"), QDate(2024, 4, 1));
    try {
        rs.update();
        QFAIL("the update touched no row and passed");
    } catch (const AppError& e) {
        QCOMPARE(e.number, DbErrNum::RowNotLocated);
    }
    // The failure is also recorded once in the connection's error collection, and nothing was
    // written: FechaEntrega is still Null.
    QCOMPARE(m_conn.errors().count(), 1);
    QCOMPARE(m_conn.errors().item(0).number, DbErrNum::RowNotLocated);
    Recordset check;
    check.open(QStringLiteral("SELECT FechaEntrega FROM mv_cpte WHERE Tc = 'RE'"), m_conn, 0, 1);
    QVERIFY(check.field(QStringLiteral("FechaEntrega")).isNull());
}

void TestRecordset::readOnlyOpenRefusesAssignment()
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ta_configuracion"), m_conn, 0, 1);
    // Opened with last argument 1, the result set refuses setValue with an AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.setValue(QStringLiteral("Valor"), QStringLiteral("x")));
}

void TestRecordset::readsManyRowsIntoMemory()
{
    // Adds 250000 generated FA rows with Kg from 1 to 250000, beside the three fixture rows.
    m_conn.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250000) "
        "INSERT INTO mv_cpte SELECT 'FA', printf('%013d', i), '2024-01-01', NULL, i, i FROM n"));
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM mv_cpte"), m_conn, 0, 1);
    QCOMPARE(rs.recordCount(), 250003L);
    double total = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        total += rs.value(QStringLiteral("Kg")).toDouble();
    // The sum of 1 to 250000 is 31250125000, and the fixtures add 4, which is just over 3.1e10.
    QVERIFY(total > 3.1e10);
}

void TestRecordset::resolvesNamesToPositions()
{
    Recordset rs;
    // Positions are Tc 0, dup 1, DUP 2 and Fecha 3.
    rs.open(QStringLiteral("SELECT Tc, 1 AS dup, 2 AS DUP, Fecha FROM mv_cpte ORDER BY Tc, IdComprobante"), m_conn);
    // The leading space is ignored and the name matches in any case.
    const int fecha = rs.indice(QStringLiteral(" FECHA"));
    QCOMPARE(fecha, 3);
    QCOMPARE(rs.indice(QStringLiteral("Dup")), 1);  // the first of that name in any case
    QCOMPARE(rs.indice(QStringLiteral("DUP")), 1);
    // Names made at run time (found by their text) and literals (found again by their
    // address) give the same fields, however often they are asked for.
    for (int vez = 0; vez < 2; ++vez) {
        QCOMPARE(rs.indice(QString(QStringLiteral(" fe")) + QStringLiteral("cha")), 3);
        QCOMPARE(rs.indice(QString::fromLatin1("tc")), 0);
        QCOMPARE(rs.indice(QStringLiteral("TC")), 0);
        QCOMPARE(rs.indice(QStringLiteral("Dup")), 1);
        // An unknown name raises ItemNotFound on each pass, whether it is a literal or built at
        // run time.
        for (const QString& ausente : {QStringLiteral("Nada"), QString::fromLatin1("Nada")}) {
            try {
                rs.indice(ausente);
                QFAIL("a field the result does not have was found");
            } catch (const AppError& e) {
                QCOMPARE(e.number, ErrNum::ItemNotFound);
            }
        }
    }
    // The position found once keeps naming the same column on every row.
    for (; !rs.eof(); rs.moveNext())
        QCOMPARE(rs.value(fecha), rs.value(QStringLiteral("fecha")));
    rs.moveFirst();
    QCOMPARE(rs.value(fecha), QVariant(QDate(2024, 3, 5)));
    try {
        // IdComprobante is a column of the table but not of this result, so it is not found.
        rs.indice(QStringLiteral("IdComprobante"));
        QFAIL("a field the result does not have was found");
    } catch (const AppError& e) {
        QCOMPARE(e.number, ErrNum::ItemNotFound);
    }
}

// A statement with its values bound reads the rows its text with those values written in
// reads, whatever the values hold, opened again and again with other values, read-only
// and updatable.
void TestRecordset::bindsValuesApartFromTheText()
{
    // IdComprobante here holds an apostrophe and a question mark, which must not disturb the
    // binding.
    m_conn.execute(QStringLiteral("INSERT INTO mv_cpte VALUES ('NC', 'O''Brien ?', '2024-03-08', NULL, 7, 1)"));
    const QString sql = QStringLiteral("SELECT IdComprobante, Importe FROM mv_cpte WHERE Tc = ? AND IdComprobante >= ?"
                                       " ORDER BY IdComprobante");
    // 'fa' finds the FA rows because Tc is NOCASE. The last case's quotes, bound or doubled into
    // the text, are compared as plain text and match no row.
    const QList<QVariantList> casos = {
        {QStringLiteral("FA"), QStringLiteral("0001-00000002")},
        {QStringLiteral("fa"), QStringLiteral("0")},  // the column's own collation still applies
        {QStringLiteral("NC"), QStringLiteral("O'Brien ?")},
        {QStringLiteral("NC"), QStringLiteral("P")},
        {QStringLiteral("' OR ''='"), QString()},
    };
    // A ? inside a literal is text, not a value.
    QCOMPARE(SqlText::conValores(QStringLiteral("SELECT '?', ?, 'it''s ?', ?"), {QStringLiteral("a'b"), 2}),
             QStringLiteral("SELECT '?', 'a''b', 'it''s ?', '2'"));
    const auto filas = [](Recordset& rs) {
        QStringList leidas;
        for (; !rs.eof(); rs.moveNext())
            leidas << rs.value(QStringLiteral("IdComprobante")).toString() + QLatin1Char('=') + rs.value(1).toString();
        return leidas;
    };
    // Every case is opened twice, so any state left over from an earlier open with other values
    // would show.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const QVariantList& valores : casos) {
            const QString escrito = SqlText::conValores(sql, valores);
            Recordset conLiterales;
            conLiterales.open(escrito, m_conn);
            Recordset ligado;
            ligado.open(sql, valores, m_conn);
            // source() of a bound open is the text with its values written in.
            QCOMPARE(ligado.source(), escrito);
            QCOMPARE(filas(ligado), filas(conLiterales));
        }
    }
    Recordset rs;
    rs.open(sql, {QStringLiteral("NC"), QStringLiteral("O'Brien ?")}, m_conn);
    QCOMPARE(filas(rs), QStringList{QStringLiteral("O'Brien ?=7")});

    Recordset editable;
    // A bound result set opened with last argument 3 can be written back too.
    editable.open(sql, {QStringLiteral("NC"), QStringLiteral("O'Brien ?")}, m_conn, 0, 3);
    editable.setValue(QStringLiteral("Importe"), 9);
    editable.update();
    editable.close();
    rs.close();
    // IdComprobante >= 'O' still takes in 'O'Brien ?', now with Importe 9.
    rs.open(sql, {QStringLiteral("NC"), QStringLiteral("O")}, m_conn);
    QCOMPARE(filas(rs), QStringList{QStringLiteral("O'Brien ?=9")});
}

// A text with its values written in runs on SQLite as the statement of its shape with
// those values bound: again and again with other values it reads what each text says,
// a day-first date literal still read as the date it is, and it keeps its own text.
void TestRecordset::textWithValuesWrittenInReadsAsWritten_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<QString>("enviada");  // as traced; empty: the text as written
    // porNumero yields texts of one shape that differ only in their literals.
    const QString porNumero = QStringLiteral("SELECT IdComprobante FROM mv_cpte WHERE Tc = '%1' AND IdComprobante = '%2'");
    QTest::newRow("first values") << porNumero.arg(QStringLiteral("FA"), QStringLiteral("0001-00000002"))
                                  << QStringList{QStringLiteral("0001-00000002")} << QString();
    QTest::newRow("other values, same shape") << porNumero.arg(QStringLiteral("re"), QStringLiteral("0001-00000001"))
                                              << QStringList{QStringLiteral("0001-00000001")} << QString();
    QTest::newRow("no row") << porNumero.arg(QStringLiteral("FA"), QStringLiteral("9")) << QStringList() << QString();
    // The doubled apostrophe is SQL quoting inside the literal, and the ? within it must stay
    // text.
    QTest::newRow("apostrophe and question mark") << porNumero.arg(QStringLiteral("O''B ?"), QStringLiteral("x"))
                                                  << QStringList() << QString();
    // The day-first literal is sent to SQLite rewritten as ISO.
    QTest::newRow("day-first date") << QStringLiteral("SELECT IdComprobante FROM mv_cpte WHERE Fecha = '05/03/2024'")
                                    << QStringList{QStringLiteral("0001-00000001")}
                                    << QStringLiteral("SELECT IdComprobante FROM mv_cpte WHERE Fecha = '2024-03-05'");
    QTest::newRow("another day-first date") << QStringLiteral("SELECT IdComprobante FROM mv_cpte WHERE Fecha = '06/03/2024'"
                                                              " AND Tc = 'RE'")
                                            << QStringList{QStringLiteral("0001-00000001")}
                                            << QStringLiteral("SELECT IdComprobante FROM mv_cpte WHERE Fecha = '2024-03-06'"
                                                              " AND Tc = 'RE'");
    QTest::newRow("question mark in a comment") << QStringLiteral("SELECT IdComprobante /* cuál? */ FROM mv_cpte"
                                                                  " WHERE Tc = 'RE' AND IdComprobante = '0001-00000001'")
                                                << QStringList{QStringLiteral("0001-00000001")} << QString();
    QTest::newRow("question mark in a quoted name") << QStringLiteral("SELECT IdComprobante AS \"n?\" , IdComprobante"
                                                                      " FROM mv_cpte WHERE Tc = 'RE'")
                                                    << QStringList{QStringLiteral("0001-00000001")} << QString();
    // SQLite has no TOP, so TOP n is sent as LIMIT n at the end of the statement.
    QTest::newRow("rewritten TOP") << QStringLiteral("SELECT TOP 1 IdComprobante FROM mv_cpte WHERE Tc = 'FA'"
                                                     " ORDER BY IdComprobante DESC")
                                   << QStringList{QStringLiteral("0001-00000002")}
                                   << QStringLiteral("SELECT IdComprobante FROM mv_cpte WHERE Tc = 'FA'"
                                                     " ORDER BY IdComprobante DESC LIMIT 1");
}

void TestRecordset::textWithValuesWrittenInReadsAsWritten()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, filas);
    QFETCH(QString, enviada);
    QFile traza(m_dir.filePath(QStringLiteral("traza.sql")));
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // The trace size before the open marks where this open's lines begin, so only what it sent
        // is searched.
        const qint64 antes = QFileInfo(traza).size();
        Recordset rs;
        rs.open(sql, m_conn);
        QStringList leidas;
        for (; !rs.eof(); rs.moveNext())
            leidas << rs.value(QStringLiteral("IdComprobante")).toString();
        QCOMPARE(leidas, filas);
        // source() keeps the text as written, even when a rewritten one was sent.
        QCOMPARE(rs.source(), sql);
        // The statement as sent, among what this open sent (its table's description too).
        QVERIFY(traza.open(QIODevice::ReadOnly));
        QVERIFY(traza.seek(antes));
        const QStringList enviadas = QString::fromUtf8(traza.readAll()).split(QLatin1Char('\n'));
        traza.close();
        // On failure the message lists every line sent, joined by " | ".
        QVERIFY2(enviadas.contains(enviada.isEmpty() ? sql : enviada), qPrintable(enviadas.join(QLatin1String(" | "))));
    }
}

void TestRecordset::textWithValuesWrittenInWritesBack()
{
    for (const QString& numero : {QStringLiteral("0001-00000001"), QStringLiteral("0001-00000002")}) {
        Recordset rs;
        // Opened with literal values and last argument 3, each of two texts of the same shape
        // still writes its row back.
        rs.open(QStringLiteral("SELECT * FROM mv_cpte WHERE Tc = 'FA' AND IdComprobante = '%1'").arg(numero), m_conn, 0, 3);
        QVERIFY(!rs.eof());
        // A day-first text for a DATETIME column, stored as ISO.
        rs.setValue(QStringLiteral("FechaEntrega"), QStringLiteral("09/03/2024 08:15"));
        rs.update();
    }
    Recordset leido;
    // The day-first literal in the filter compares with the stored ISO text, so both written rows
    // are found.
    leido.open(QStringLiteral("SELECT IdComprobante, FechaEntrega FROM mv_cpte WHERE FechaEntrega = '09/03/2024 08:15'"
                              " ORDER BY IdComprobante"),
               m_conn);
    QStringList leidas;
    for (; !leido.eof(); leido.moveNext())
        leidas << leido.value(0).toString();
    QCOMPARE(leidas, (QStringList{QStringLiteral("0001-00000001"), QStringLiteral("0001-00000002")}));
}

// QTEST_GUILESS_MAIN makes a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
