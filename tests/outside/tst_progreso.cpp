/*
 * Tests the progress window driven through Progreso's static calls. MostrarProgreso shows the
 * window, or shows nothing in batch mode. Each AvanzarProgreso reports one step and whether a
 * cancel was requested since the previous step, and CerrarProgreso removes the window. A hook set
 * with setCancelHook receives the step number, counted from 1 after each MostrarProgreso, and
 * decides cancellation without a user. cleanup closes the window and clears the hook and the mode,
 * because all of this is shared static state.
 */
#include "Progreso.h"
#include "Prompts.h"
#include <QApplication>
#include "ProgresoVentana.h"
#include <QPushButton>
#include <QTest>

// The progress window: its cancel request, the test hook, and runs without a display.
class TestProgreso : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void hookCancelsOnceAtItsStep();
    void stepCountRestartsWithEachMessage();
    void batchRunShowsNoWindow();
    void cancelButtonAsksAndWindowStays();
    void escapeAndCloseBoxAskToo();
    void withoutCancelThereIsNoButton();
    void closeRemovesWindowAndStepsAfterShowNothing();
};

namespace {
ProgresoVentana* ventana()
{
    // Finds the window by type and name among top-level widgets, so it returns null once
    // CerrarProgreso has destroyed it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ProgresoVentana*>(w); d && d->objectName() == "Progreso")
            return d;
    }
    return nullptr;
}

ProgresoVentana* ventanaVisible()
{
    ProgresoVentana* d = ventana();
    return d && d->isVisible() ? d : nullptr;
}

// Runs n steps and collects each answer. An empty list means that a step's return value differed
// from the flag it wrote, so a mismatch between the two outputs fails the comparison.
QList<bool> pasos(int n)
{
    QList<bool> answers;
    for (int i = 0; i < n; ++i) {
        bool cancel = true;  // the step sets it either way
        const bool asked = Progreso::AvanzarProgreso(cancel, "Cliente", QString::number(i), "");
        if (asked != cancel)
            return {};
        answers << asked;
    }
    return answers;
}
}  // namespace

void TestProgreso::cleanup()
{
    Progreso::CerrarProgreso();
    Progreso::setCancelHook(nullptr);
    Prompts::setMode(Prompts::Mode::Gui);
}

void TestProgreso::hookCancelsOnceAtItsStep()
{
    Prompts::setMode(Prompts::Mode::Batch);
    // Returning true only for step 3 cancels the third of five steps and not the later ones,
    // showing that the answer is not latched.
    Progreso::setCancelHook([](int step) { return step == 3; });
    Progreso::MostrarProgreso("Cargando Comprobantes ", true);
    QCOMPARE(pasos(5), (QList<bool>{false, false, true, false, false}));
}

void TestProgreso::stepCountRestartsWithEachMessage()
{
    Prompts::setMode(Prompts::Mode::Batch);
    QList<int> seen;
    Progreso::setCancelHook([&](int step) { seen << step; return false; });
    Progreso::MostrarProgreso("uno", true);
    pasos(2);
    Progreso::MostrarProgreso("dos", true);
    pasos(1);
    // Counting restarts at 1 with "dos", so the steps seen are 1, 2 and then 1.
    QCOMPARE(seen, (QList<int>{1, 2, 1}));
}

void TestProgreso::batchRunShowsNoWindow()
{
    Prompts::setMode(Prompts::Mode::Batch);
    Progreso::MostrarProgreso("Cargando", true);
    pasos(3);
    QVERIFY(!ventanaVisible());
    QVERIFY(!ventana());
    // Transcurrido is not negative while a run is open, even in batch mode; after closing it is
    // -1.
    QVERIFY(Progreso::Transcurrido() >= 0);
}

void TestProgreso::cancelButtonAsksAndWindowStays()
{
    Progreso::MostrarProgreso("Cargando Comprobantes Pendientes...", true);
    ProgresoVentana* dialog = ventanaVisible();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog->mensaje(), QStringLiteral("Cargando Comprobantes Pendientes..."));
    QCOMPARE(pasos(2), (QList<bool>{false, false}));
    // The detail line starts with the first text given to AvanzarProgreso followed by two spaces.
    QVERIFY(dialog->detalle().startsWith("Cliente  "));
    auto* button = dialog->findChild<QPushButton*>("cancelar");
    QVERIFY(button);
    // The click only sets a pending request, which the next step reports.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(pasos(2), (QList<bool>{true, false}));  // asked once, then spent
    QVERIFY(ventanaVisible());
    QVERIFY(button->isEnabled());  // and the user may ask again
}

void TestProgreso::escapeAndCloseBoxAskToo()
{
    Progreso::MostrarProgreso("Cargando", true);
    ProgresoVentana* dialog = ventanaVisible();
    QVERIFY(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(pasos(1), (QList<bool>{true}));
    // Closing the window counts as a cancel request instead of hiding it, because the window is
    // still visible afterwards.
    dialog->close();
    QCOMPARE(pasos(1), (QList<bool>{true}));
    QVERIFY(ventanaVisible());
}

void TestProgreso::withoutCancelThereIsNoButton()
{
    Progreso::MostrarProgreso("Cargando", false);
    ProgresoVentana* dialog = ventanaVisible();
    QVERIFY(dialog);
    // With cancel false the button is hidden, not removed, so the same button is shown again by
    // the next MostrarProgreso that asks for cancel.
    QVERIFY(!dialog->findChild<QPushButton*>("cancelar")->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);  // nothing to ask
    QCOMPARE(pasos(1), (QList<bool>{false}));
    QVERIFY(ventanaVisible());
    Progreso::MostrarProgreso("Cargando", true);  // the button comes back when asked for
    QVERIFY(dialog->findChild<QPushButton*>("cancelar")->isVisible());
}

void TestProgreso::closeRemovesWindowAndStepsAfterShowNothing()
{
    Progreso::MostrarProgreso("Cargando", true);
    QVERIFY(ventanaVisible());
    Progreso::CerrarProgreso();
    QVERIFY(!ventana());
    // -1 marks that no run is open.
    QCOMPARE(Progreso::Transcurrido(), -1);
    QCOMPARE(pasos(2), (QList<bool>{false, false}));  // an error handler's steps after the close
    QVERIFY(!ventanaVisible());
}

QTEST_MAIN(TestProgreso)
#include "tst_progreso.moc"
