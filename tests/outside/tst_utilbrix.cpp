/*
 * Tests UtilBrix, a toolbar whose eight commands each raise the comando signal with their
 * upper-case word, on a shown QMainWindow. Ventana routes keys the way a host window does: each
 * key press goes first to ManejarTecla, and only a key it leaves unhandled reaches QMainWindow.
 * Commands are switched on and off by a numbered property, 1 to 8, through setHabilitado, or by a
 * named design setting through setDiseno. A disabled command raises nothing by button or key. The
 * helpers read the signal arguments and list the enabled words in comandos() order, which every
 * expected list follows.
 */
#include "UtilBrix.h"
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// A window that passes every key it receives to its toolbar, as the main window does.
class Ventana : public QMainWindow {
public:
    Ventana()
    {
        // The object name UtilBrix1 lets tests find the bar with findChild; the QLineEdit as
        // central widget gives keys a focused field to start from.
        barra = new UtilBrix(this);
        barra->setObjectName("UtilBrix1");
        addToolBar(barra);
        campo = new QLineEdit(this);
        setCentralWidget(campo);
    }
    UtilBrix* barra;
    QLineEdit* campo;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys the line edit leaves unused propagate to this window. ManejarTecla returns true for
        // a key it turned into a command, and only otherwise is the base handler called.
        if (!barra->ManejarTecla(event->key(), event->modifiers()))
            QMainWindow::keyPressEvent(event);
    }
};

// Takes the first argument of each emission, the command word, in emission order.
QStringList palabras(const QSignalSpy& spy)
{
    QStringList words;
    for (const QList<QVariant>& args : spy)
        words << args.at(0).toString();
    return words;
}

// Walks comandos() in its fixed order, so expected lists must use that order, for example GRABAR,
// CONSULTAR, REPORTE, CERRAR, CANCELAR.
QStringList habilitados(UtilBrix& barra)
{
    QStringList words;
    for (const QString& w : UtilBrix::comandos()) {
        if (barra.accion(w)->isEnabled())
            words << w;
    }
    return words;
}
}  // namespace

// The toolbar on a real window: buttons, keys, enable properties and style.
class TestUtilBrix : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonRaisesItsWord_data();
    void buttonRaisesItsWord();
    void disabledCommandRaisesNothing_data();
    void disabledCommandRaisesNothing();
    void windowStates();
    void designSettings_data();
    void designSettings();
    void keys_data();
    void keys();
    void keyTypedInAFieldReachesTheBar();
    void styleBar_data();
    void styleBar();

private:
    Ventana* m_ventana = nullptr;
};

void TestUtilBrix::init()
{
    m_ventana = new Ventana;
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
}

void TestUtilBrix::cleanup()
{
    delete m_ventana;
    m_ventana = nullptr;
}

void TestUtilBrix::buttonRaisesItsWord_data()
{
    QTest::addColumn<QString>("word");
    // One row per command, named by its word.
    for (const QString& w : UtilBrix::comandos())
        QTest::newRow(qPrintable(w)) << w;
}

void TestUtilBrix::buttonRaisesItsWord()
{
    QFETCH(QString, word);
    UtilBrix* barra = m_ventana->findChild<UtilBrix*>("UtilBrix1");
    // The action's object name is the word, and accion also finds it from the lower-case word, so
    // lookup ignores case.
    QAction* action = barra->findChild<QAction*>(word);
    QVERIFY(action);
    QCOMPARE(barra->accion(word.toLower()), action);
    QVERIFY(!action->icon().isNull());
    QSignalSpy spy(barra, &UtilBrix::comando);
    QWidget* button = barra->widgetForAction(action);
    // The button must be visible, since a click on a hidden widget would not reach it.
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(palabras(spy), QStringList{word});
}

void TestUtilBrix::disabledCommandRaisesNothing_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Each row ties a property number to the word and key of the same command, for example
    // property 3 is REPORTE on Ctrl+P.
    QTest::newRow("1 GRABAR") << 1 << "GRABAR" << int(Qt::Key_F2) << 0;
    QTest::newRow("2 PLANILLA") << 2 << "PLANILLA" << int(Qt::Key_F4) << 0;
    QTest::newRow("3 REPORTE") << 3 << "REPORTE" << int(Qt::Key_P) << int(Qt::ControlModifier);
    QTest::newRow("4 CANCELAR") << 4 << "CANCELAR" << int(Qt::Key_F5) << 0;
    QTest::newRow("5 CONSULTAR") << 5 << "CONSULTAR" << int(Qt::Key_F3) << 0;
    QTest::newRow("6 CERRAR") << 6 << "CERRAR" << int(Qt::Key_Q) << int(Qt::ControlModifier);
    QTest::newRow("7 NUEVO") << 7 << "NUEVO" << int(Qt::Key_N) << int(Qt::ControlModifier);
    QTest::newRow("8 BORRAR") << 8 << "BORRAR" << int(Qt::Key_Delete) << int(Qt::ControlModifier);
}

void TestUtilBrix::disabledCommandRaisesNothing()
{
    QFETCH(int, property);
    QFETCH(QString, word);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    UtilBrix* barra = m_ventana->barra;
    barra->setHabilitado(property, false);
    // Disabling one of eight leaves seven enabled, so setHabilitado affects only its own command.
    QCOMPARE(habilitados(*barra).size(), 7);
    QVERIFY(!barra->accion(word)->isEnabled());
    QVERIFY(!barra->habilitado(property));
    QSignalSpy spy(barra, &UtilBrix::comando);
    // Both the click on the disabled button and its key are checked against one spy that must stay
    // empty. Re-enabling then lets the key through exactly once.
    QTest::mouseClick(barra->widgetForAction(barra->accion(word)), Qt::LeftButton);
    QVERIFY(!barra->ManejarTecla(key, Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(spy.count(), 0);
    barra->setHabilitado(property, true);
    QVERIFY(barra->ManejarTecla(key, Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(palabras(spy), QStringList{word});
}

// The sequences the main window applies in its idle and query-shown states.
void TestUtilBrix::windowStates()
{
    UtilBrix* barra = m_ventana->barra;
    const auto idle = [&] {
        barra->setHabilitado(8, false);
        barra->setHabilitado(7, false);
        barra->setHabilitado(3, false);
        barra->setHabilitado(1, false);
        barra->setHabilitado(2, true);
    };
    const auto query = [&] {
        barra->setHabilitado(8, false);
        barra->setHabilitado(1, true);
        barra->setHabilitado(7, false);
        barra->setHabilitado(3, true);
        barra->setHabilitado(2, false);
    };
    idle();
    barra->setHabilitado(5, false);  // a zone field has the focus
    // Idle turns off 1, 3, 7 and 8 and turns on 2; with 5 off this leaves PLANILLA plus CERRAR and
    // CANCELAR, which are 6 and 4 and are never touched.
    QCOMPARE(habilitados(*barra), (QStringList{"PLANILLA", "CERRAR", "CANCELAR"}));
    query();
    barra->setHabilitado(5, true);
    // The query state turns 1 and 3 on and 2, 7 and 8 off; with 5 back on, five commands remain.
    QCOMPARE(habilitados(*barra), (QStringList{"GRABAR", "CONSULTAR", "REPORTE", "CERRAR", "CANCELAR"}));
    barra->setHabilitado(0, true);  // no such property
    barra->setHabilitado(9, true);
    // Numbers outside 1 to 8 are ignored: they change no command and never report as enabled, so
    // the count stays at 5.
    QVERIFY(!barra->habilitado(0));
    QCOMPARE(habilitados(*barra).size(), 5);
}

void TestUtilBrix::designSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("word");  // empty: no command
    QTest::newRow("nuevoenabled") << "nuevoenabled" << "NUEVO";
    QTest::newRow("borrarenabled") << "borrarenabled" << "BORRAR";
    QTest::newRow("reporteenabled") << "reporteenabled" << "REPORTE";
    QTest::newRow("consultaenabled") << "consultaenabled" << "CONSULTAR";
    // Setting names match regardless of case, as PlanillaEnabled and CERRARENABLED show.
    QTest::newRow("planillaenabled") << "PlanillaEnabled" << "PLANILLA";
    QTest::newRow("cancelarenabled") << "cancelarenabled" << "CANCELAR";
    QTest::newRow("grabarenabled") << "grabarenabled" << "GRABAR";
    QTest::newRow("cerrarenabled") << "CERRARENABLED" << "CERRAR";
    // The name for CONSULTAR is consultaenabled, so this setting disables nothing; removeOne of
    // the empty word removes nothing and the full list is expected.
    QTest::newRow("unknown setting") << "consultarenabled" << "";
}

void TestUtilBrix::designSettings()
{
    QFETCH(QString, setting);
    QFETCH(QString, word);
    UtilBrix* barra = m_ventana->barra;
    barra->setDiseno(setting, false);
    QStringList expected = UtilBrix::comandos();
    expected.removeOne(word);
    QCOMPARE(habilitados(*barra), expected);
}

void TestUtilBrix::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("word");  // empty: no command
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "GRABAR";
    // Shift is ignored, while Control turns F2 into no command.
    QTest::newRow("Shift+F2 is still F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << "GRABAR";
    QTest::newRow("Ctrl+F2 is no command") << int(Qt::Key_F2) << int(Qt::ControlModifier) << "";
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "CONSULTAR";
    QTest::newRow("F4") << int(Qt::Key_F4) << 0 << "PLANILLA";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << "REPORTE";
    QTest::newRow("P typed is no command") << int(Qt::Key_P) << 0 << "";
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "CANCELAR";
    QTest::newRow("Escape is left to the controls") << int(Qt::Key_Escape) << 0 << "";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "CERRAR";
    QTest::newRow("Enter is no command") << int(Qt::Key_Return) << 0 << "";
}

void TestUtilBrix::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, word);
    UtilBrix* barra = m_ventana->barra;
    QSignalSpy spy(barra, &UtilBrix::comando);
    QCOMPARE(barra->ManejarTecla(key, Qt::KeyboardModifiers(modifiers)), !word.isEmpty());
    QCOMPARE(palabras(spy), word.isEmpty() ? QStringList() : QStringList{word});
    if (!word.isEmpty())
        QVERIFY(barra->accion(word)->toolTip().contains(QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers) & ~Qt::ShiftModifier, Qt::Key(key))).toString(QKeySequence::NativeText)));
}

void TestUtilBrix::keyTypedInAFieldReachesTheBar()
{
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    m_ventana->campo->setFocus();
    QSignalSpy spy(m_ventana->barra, &UtilBrix::comando);
    // A plain "p" is typed into the field and not taken by the bar, while F3 and Ctrl+P pass
    // through to the window and raise their commands. The field keeps only "p".
    QTest::keyClicks(m_ventana->campo, "p");
    QTest::keyClick(m_ventana->campo, Qt::Key_F3);
    QTest::keyClick(m_ventana->campo, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(palabras(spy), (QStringList{"CONSULTAR", "REPORTE"}));
    QCOMPARE(m_ventana->campo->text(), QStringLiteral("p"));
}

void TestUtilBrix::styleBar_data()
{
    QTest::addColumn<double>("style");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("buttonStyle");
    // Style 0 gives raised buttons with text under the icons, 1 gives flat buttons, 2 gives flat
    // icon-only buttons, and any other value displays like 1.
    QTest::newRow("0 raised") << 0.0 << false << int(Qt::ToolButtonTextUnderIcon);
    QTest::newRow("1 flat") << 1.0 << true << int(Qt::ToolButtonTextUnderIcon);
    QTest::newRow("2 icons only") << 2.0 << true << int(Qt::ToolButtonIconOnly);
    QTest::newRow("other value shows as 1") << 7.5 << true << int(Qt::ToolButtonTextUnderIcon);
}

void TestUtilBrix::styleBar()
{
    QFETCH(double, style);
    QFETCH(bool, flat);
    QFETCH(int, buttonStyle);
    UtilBrix* barra = m_ventana->barra;
    barra->setStyleBar(style);
    // The stored value reads back unchanged, 7.5 included, even though it displays like 1.
    QCOMPARE(barra->StyleBar(), style);
    QCOMPARE(int(barra->toolButtonStyle()), buttonStyle);
    for (const QString& w : UtilBrix::comandos()) {
        // Every command's button must be a QToolButton, since autoRaise is what carries the flat
        // look.
        auto* button = qobject_cast<QToolButton*>(barra->widgetForAction(barra->accion(w)));
        QVERIFY(button);
        QCOMPARE(button->autoRaise(), flat);
    }
}

QTEST_MAIN(TestUtilBrix)
#include "tst_utilbrix.moc"
