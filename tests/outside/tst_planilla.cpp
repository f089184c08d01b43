/*
 * Tests the table window opened by Planilla::MostrarPlanilla against a SQLite file built fresh for
 * each test. init writes three rows to V_MV_CPTE through a temporary connection, and abrir opens
 * the window through the same static entry point with a connection string naming that file.
 * cleanup deletes every top-level widget named "Planilla" and resets the scripted file dialog and
 * prompt mode, so no test sees another test's window or answers. The rows hold a semicolon inside
 * a name, a decimal amount and a row of nulls, which the display, sort, copy and export checks
 * rely on.
 */
#include "AppError.h"
#include "DialogoArchivo.h"
#include "Planilla.h"
#include "PlanillaModelo.h"
#include "PlanillaVentana.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

// The spreadsheet view on a small SQLite voucher view, under a Spanish regional setting.
class TestPlanilla : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsEveryRowOfTheTable();
    void headerClickSortsByValue();
    void copiesTheSelectedBlock();
    void escapeClosesTheView();
    void exportsAllRowsInTheOrderShown();
    void cancelledExportWritesNothing();
    void unknownTableIsRaisedAndShowsNoWindow();
    void batchRunShowsNothing();

private:
    PlanillaVentana* abrir();
    // Only the file path varies, and the string is rebuilt from m_base on each call, so it always
    // names the current test's database.
    QString conexion() const { return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=;").arg(m_base); }

    TempFolder* m_folder = nullptr;
    QString m_base;
};

void TestPlanilla::init()
{
    // A new TempFolder per test gives each test its own database and export directory; cleanup
    // deletes it.
    m_folder = new TempFolder;
    m_base = m_folder->file("ventas.db");
    {
        // The named "fixture" connection stays apart from any default one. The inner block lets db
        // and q go out of scope before removeDatabase, so the connection is no longer in use when
        // it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(m_base);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE V_MV_CPTE (Tc TEXT, IdComprobante INTEGER, Nombre TEXT, Importe NUMERIC, "
                       "Fecha DATE)"));
        // The name contains the CSV separator, so export must quote it; 9.5 checks decimal
        // formatting and sorting by value.
        QVERIFY(q.exec("INSERT INTO V_MV_CPTE VALUES ('FA', 1, 'Perez; Hnos', 100, '2005-10-07')"));
        QVERIFY(q.exec("INSERT INTO V_MV_CPTE VALUES ('RE', 2, 'alvarez', 9.5, '2005-10-08')"));
        // This row leaves Nombre and Fecha null, which must show as empty text and sort first.
        QVERIFY(q.exec("INSERT INTO V_MV_CPTE VALUES ('FA', 3, NULL, 20, NULL)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
}

void TestPlanilla::cleanup()
{
    // The windows are held as QPointer, so one already destroyed while deleting an earlier one
    // reads as null, and deleting null does nothing.
    QList<QPointer<QWidget>> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "Planilla")
            ventanas << w;
    }
    qDeleteAll(ventanas);
    // The scripted dialog answer and the prompt mode are global, so they are reset for the next
    // test.
    DialogoArchivo::setScriptedAnswer(nullptr);
    Prompts::setMode(Prompts::Mode::Gui);
    delete m_folder;
    m_folder = nullptr;
}

PlanillaVentana* TestPlanilla::abrir()
{
    // A null result, meaning no window or an object of another type, is passed through. A window
    // that is never exposed also yields null, so the caller's QVERIFY fails instead of testing a
    // hidden widget.
    auto* ventana = qobject_cast<PlanillaVentana*>(Planilla::MostrarPlanilla("V_MV_CPTE", conexion(), "Repartos"));
    if (ventana && !QTest::qWaitForWindowExposed(ventana))
        return nullptr;
    return ventana;
}

void TestPlanilla::showsEveryRowOfTheTable()
{
    PlanillaVentana* ventana = abrir();
    QVERIFY(ventana);
    QVERIFY(ventana->isVisible());
    QVERIFY(!ventana->isModal());
    QCOMPARE(ventana->windowTitle(), QStringLiteral("Repartos"));
    PlanillaModelo* m = ventana->modelo();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("IdComprobante"));
    QCOMPARE(m->texto(0, 2), QStringLiteral("Perez; Hnos"));
    // Under the regional setting from main, 9.5 shows as "9,5" and the stored '2005-10-07' shows
    // day first, as "07/10/2005".
    QCOMPARE(m->texto(1, 3), QStringLiteral("9,5"));
    QCOMPARE(m->texto(0, 4), QStringLiteral("07/10/2005"));
    QCOMPARE(m->texto(2, 2), QString());  // Null
    // A null cell gives an invalid QVariant for editing, not an empty string, so null stays
    // distinct from "".
    QVERIFY(!m->data(m->index(2, 2), Qt::EditRole).isValid());
    QCOMPARE(ventana->findChild<QTableView*>("tabla")->model(), m);
}

void TestPlanilla::headerClickSortsByValue()
{
    PlanillaVentana* ventana = abrir();
    QVERIFY(ventana);
    QHeaderView* header = ventana->tabla()->horizontalHeader();
    // Clicks the middle of a section in viewport coordinates, as a user would.
    const auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
    };
    const auto columna = [&](int c) {
        QStringList values;
        for (int r = 0; r < ventana->modelo()->rowCount(); ++r)
            values << ventana->modelo()->texto(r, c);
        return values;
    };
    click(3);
    QCOMPARE(columna(3), (QStringList{"9,5", "20", "100"}));  // by value, not as text
    // A second click on the same section reverses the order.
    click(3);
    QCOMPARE(columna(3), (QStringList{"100", "20", "9,5"}));
    click(2);
    QCOMPARE(columna(2), (QStringList{"", "alvarez", "Perez; Hnos"}));  // Null first, any case
    // Dates sort as dates, with the null one first.
    click(4);
    QCOMPARE(columna(4), (QStringList{"", "07/10/2005", "08/10/2005"}));
}

void TestPlanilla::copiesTheSelectedBlock()
{
    PlanillaVentana* ventana = abrir();
    QVERIFY(ventana);
    QTableView* tabla = ventana->tabla();
    // The block from (0,0) to (1,1) covers Tc and IdComprobante of the first two rows. The
    // expected text puts a tab between cells and a newline after every row, the last included.
    const QModelIndex desde = ventana->modelo()->index(0, 0), hasta = ventana->modelo()->index(1, 1);
    tabla->selectionModel()->select(QItemSelection(desde, hasta), QItemSelectionModel::ClearAndSelect);
    // Clearing first ensures the compared text came from this key press.
    QApplication::clipboard()->clear();
    ventana->activateWindow();
    // Ctrl+C reaches tabla only once the window is active and the table has focus.
    QVERIFY(QTest::qWaitForWindowActive(ventana));
    tabla->setFocus();
    QTest::keyClick(tabla, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("FA\t1\nRE\t2\n"));
}

void TestPlanilla::escapeClosesTheView()
{
    QPointer<PlanillaVentana> ventana = abrir();
    QVERIFY(ventana);
    ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ventana));
    ventana->tabla()->setFocus();
    QTest::keyClick(ventana->tabla(), Qt::Key_Escape);
    // Closed and released (the view deletes itself on close).
    QTRY_VERIFY(ventana.isNull());
}

void TestPlanilla::exportsAllRowsInTheOrderShown()
{
    PlanillaVentana* ventana = abrir();
    QVERIFY(ventana);
    // Sorting IdComprobante descending gives the order 3, 2, 1, which the file must follow instead
    // of the insertion order.
    ventana->tabla()->sortByColumn(1, Qt::DescendingOrder);
    const QString path = m_folder->file("repartos.csv");
    // The scripted answer replaces the save dialog with a fixed path.
    DialogoArchivo::setScriptedAnswer([path]() -> std::optional<QString> { return path; });
    ScriptedPrompts prompts;
    ventana->exportarCsv();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Expected: a header of column names, semicolon separators, CRLF line ends, nulls as empty
    // fields, the name containing a semicolon in double quotes, and numbers and dates formatted as
    // they are shown.
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                     "Tc;IdComprobante;Nombre;Importe;Fecha\r\n"
                                     "FA;3;;20;\r\n"
                                     "RE;2;alvarez;9,5;08/10/2005\r\n"
                                     "FA;1;\"Perez; Hnos\";100;07/10/2005\r\n"));
    // A successful export shows no prompt.
    QCOMPARE(prompts.count(), 0);
}

void TestPlanilla::cancelledExportWritesNothing()
{
    PlanillaVentana* ventana = abrir();
    QVERIFY(ventana);
    // nullopt acts as a cancelled dialog.
    DialogoArchivo::setScriptedAnswer([]() -> std::optional<QString> { return std::nullopt; });
    ScriptedPrompts prompts;
    ventana->exportarCsv();
    QCOMPARE(prompts.count(), 0);
    // Only *.csv is listed, so ventas.db in the same folder does not count.
    QCOMPARE(QDir(m_folder->path()).entryList({"*.csv"}), QStringList());
}

void TestPlanilla::unknownTableIsRaisedAndShowsNoWindow()
{
    // number stays 0 if no AppError is thrown, so the check below fails both when nothing is
    // thrown and when the error carries number 0.
    long number = 0;
    try {
        Planilla::MostrarPlanilla("V_NO_EXISTE", conexion(), "Repartos");
    } catch (const AppError& e) {
        number = e.number;
    }
    QVERIFY(number != 0);
    // Checked after the throw, so a window left half built would still be found.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "Planilla");
}

void TestPlanilla::batchRunShowsNothing()
{
    Prompts::setMode(Prompts::Mode::Batch);
    // In batch mode MostrarPlanilla returns null even for a table that exists.
    QCOMPARE(Planilla::MostrarPlanilla("V_MV_CPTE", conexion(), "Repartos"), nullptr);
}

int main(int argc, char** argv)
{
    // Set before QApplication is created, so the locale the process starts with gives the comma
    // decimals and day-first dates the checks expect.
    qputenv("LC_ALL", "es_AR.UTF-8");
    QApplication app(argc, argv);
    TestPlanilla test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_planilla.moc"
