/*
 * Checks four helpers for filter boxes, each on widgets built fresh for its row. IndiceCampo finds
 * a box by its DataField property, EsTeclaDeSalida tells which keys leave a box, PasarAlSiguiente
 * moves the focus through a shown window, and FiltrarTecla returns the key a box accepts or 0 to
 * cancel it. The focus test uses a real active window, because the focus is checked through
 * QApplication::focusWidget.
 */
#include "Controles.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The filter boxes' helpers, on a real window with boxes in tab order.
class TestControles : public QObject {
    Q_OBJECT
private slots:
    void indiceCampo_data();
    void indiceCampo();
    void esTeclaDeSalida_data();
    void esTeclaDeSalida();
    void pasarAlSiguiente_data();
    void pasarAlSiguiente();
    void filtrarTecla_data();
    void filtrarTecla();
};

void TestControles::indiceCampo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("exact") << "Fecha_desde" << 0;
    // Matching ignores case, so VENDEDOR_DESDE finds the box at index 2 and vendedor_hasta the one
    // at index 3.
    QTest::newRow("any case") << "VENDEDOR_DESDE" << 2;
    QTest::newRow("mixed case of the box") << "vendedor_hasta" << 3;
    QTest::newRow("unknown") << "ZONA_DESDE" << -1;
    // No box has an empty DataField, so an empty name finds none.
    QTest::newRow("empty name matches no box") << "" << -1;
}

void TestControles::indiceCampo()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QWidget window;
    QList<QLineEdit*> boxes;
    // The DataField property holds the name that is matched. The index returned is the box's
    // position in the list.
    for (const char* field : {"Fecha_desde", "Fecha_Hasta", "VENDEDOR_DESDE", "VENDEDOR_Hasta"}) {
        auto* box = new QLineEdit(&window);
        box->setProperty("DataField", QString::fromLatin1(field));
        boxes << box;
    }
    boxes << nullptr;  // an element not loaded is passed over
    QCOMPARE(Controles::IndiceCampo(name, boxes), index);
}

void TestControles::esTeclaDeSalida_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("exits");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << true;
    QTest::newRow("Up") << int(Qt::Key_Up) << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << true;
    // Left and Escape keep the focus in the box, unlike Up and Down.
    QTest::newRow("Left") << int(Qt::Key_Left) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("letter") << int(Qt::Key_A) << false;
    QTest::newRow("F3") << int(Qt::Key_F3) << false;
}

void TestControles::esTeclaDeSalida()
{
    QFETCH(int, key);
    QFETCH(bool, exits);
    QCOMPARE(Controles::EsTeclaDeSalida(key), exits);
}

void TestControles::pasarAlSiguiente_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Enter to the next") << 0 << int(Qt::Key_Return) << "b1";
    // From b1, Down passes over b2, which is disabled, and b3, which is hidden.
    QTest::newRow("Down skips a disabled and a hidden box") << 1 << int(Qt::Key_Down) << "b4";
    // From b4, Tab passes over the button, which takes no tab focus, and wraps to b0.
    QTest::newRow("Tab skips a button without tab focus") << 4 << int(Qt::Key_Tab) << "b0";
    QTest::newRow("Up goes back over the skipped ones") << 4 << int(Qt::Key_Up) << "b1";
    // Up from b0 wraps backwards past the button and lands on b4.
    QTest::newRow("Up from the first wraps to the last") << 0 << int(Qt::Key_Up) << "b4";
}

void TestControles::pasarAlSiguiente()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QList<QLineEdit*> boxes;
    for (int i = 0; i < 5; ++i) {
        auto* box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("b%1").arg(i));
        layout->addWidget(box);
        boxes << box;
    }
    auto* button = new QPushButton("x", &window);
    // ClickFocus keeps the button out of the tab chain.
    button->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(button);
    boxes[2]->setEnabled(false);
    boxes[3]->hide();
    window.show();
    window.activateWindow();
    // The test waits for the window to become active before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    boxes[from]->setFocus();
    // Confirms the starting focus, so a later failure comes from the move itself.
    QCOMPARE(QApplication::focusWidget(), boxes[from]);
    Controles::PasarAlSiguiente(boxes[from], key);
    // Guards against a null focus widget before its name is read.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
}

void TestControles::filtrarTecla_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("result");
    QTest::newRow("letter") << int('a') << false << int('a');
    QTest::newRow("digit") << int('7') << false << int('7');
    QTest::newRow("accented letter") << 0xF1 << false << 0xF1;
    // Backspace passes through, unlike the control characters below.
    QTest::newRow("backspace") << 8 << false << 8;
    // Enter (13), line feed (10) and control code 1 all return 0, which cancels the key.
    QTest::newRow("Enter is cancelled") << 13 << false << 0;
    QTest::newRow("line feed is cancelled") << 10 << false << 0;
    QTest::newRow("other control character") << 1 << false << 0;
    // A read-only box cancels every key, even a letter.
    QTest::newRow("read-only box takes nothing") << int('a') << true << 0;
}

void TestControles::filtrarTecla()
{
    QFETCH(int, key);
    QFETCH(bool, readOnly);
    QFETCH(int, result);
    QLineEdit box;
    box.setReadOnly(readOnly);
    QCOMPARE(Controles::FiltrarTecla(&box, key), result);
}

QTEST_MAIN(TestControles)
#include "tst_controles.moc"
