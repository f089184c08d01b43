/*
 * Checks Prompts, the single entry point for MsgBox and InputBox, in three ways of answering:
 * answers scripted through a ScriptedPrompts fixture, batch mode that answers by policy and prints
 * each prompt to standard error, and GUI mode showing real Qt dialogs. Every prompt is logged as a
 * Shown record with its kind, text, title, buttons, icon and answer, and errorShown() reports
 * whether some prompt counted as an error. Prompts keeps its mode, queue, log and flags between
 * calls, so init resets them before each test and cleanup restores GUI mode. The GUI cases drive
 * the modal dialog from a zero-delay timer that runs once the event loop turns.
 */
#include "AppError.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <unistd.h>

namespace {
// Collects what the code writes to the process's standard error meanwhile.
class StderrCapture {
public:
    // Points file descriptor 2 at a temporary file and keeps a duplicate of the old descriptor.
    // stderr is flushed first, so output buffered before the capture does not end up in the file.
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // The destructor puts stderr back if text() has not already done so.
    ~StderrCapture() { restore(); }
    QString text()
    {
        // Restores first, so everything written has been flushed into the file before it is read
        // from the start.
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        // m_saved is -1 once restored, so the second restore (text() and then the destructor) does
        // nothing.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Once the next modal dialog is up, hands it to `act`. Waits on the event loop,
// never on the clock, so a slow machine only makes it wait longer.
void whenModalShown(std::function<void(QWidget*)> act)
{
    // The zero-delay timer fires on a later pass of the event loop. If no modal widget is active
    // yet, the lambda schedules itself again, and so keeps checking until the dialog is up.
    QTimer::singleShot(0, [act] {
        if (QWidget* w = QApplication::activeModalWidget())
            act(w);
        else
            whenModalShown(act);
    });
}

// Takes the list by value and returns it sorted, so lists of button labels can be compared
// regardless of order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}
}  // namespace

class TestPrompts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { Prompts::setMode(Prompts::Mode::Gui); }

    void scriptedAnswersAreGivenInOrderAndLogged();
    void scriptedPromptWithoutAnswerFailsLoudly();
    void scriptedAnswerMustBeOneOfTheButtons();
    void fixtureFailsTheTestThatLeftAPromptUnanswered();
    void responderAnswersBeforeTheQueue();
    void scriptedInputBox();

    void batchPolicy_data();
    void batchPolicy();
    void batchPrintsEveryPrompt();

    void guiMessageBox_data();
    void guiMessageBox();
    void guiInputBox_data();
    void guiInputBox();
};

void TestPrompts::init()
{
    // The prompt state is static, so without these resets one test's queue, log, ignore setting or
    // error flag would carry over into the next.
    Prompts::clearAll();
    Prompts::setIgnoreErrors(false);
    Prompts::resetErrorShown();
}

void TestPrompts::scriptedAnswersAreGivenInOrderAndLogged()
{
    ScriptedPrompts prompts;
    prompts.answers({Vb::No, Vb::Yes});
    // The style adds buttons and icon into one number; the log below gives them back separately as
    // buttons and icon.
    QCOMPARE(Prompts::MsgBox("¿Confirma?", Vb::YesNo + Vb::Question, "Atención!"), int(Vb::No));
    QCOMPARE(Prompts::MsgBox("Otra vez", Vb::YesNoCancel), int(Vb::Yes));
    // Both queued answers have been used up.
    QCOMPARE(Prompts::pendingAnswers(), 0);

    const QList<Prompts::Shown> shown = prompts.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, QStringLiteral("MsgBox"));
    QCOMPARE(shown[0].text, QStringLiteral("¿Confirma?"));
    QCOMPARE(shown[0].title, QStringLiteral("Atención!"));
    QCOMPARE(shown[0].buttons, int(Vb::YesNo));
    QCOMPARE(shown[0].icon, int(Vb::Question));
    QCOMPARE(shown[0].answer, int(Vb::No));
    // The second call passed no title, and the logged title is the default, Ruvanto.
    QCOMPARE(prompts.lastTitle(), QStringLiteral("Ruvanto"));
    QCOMPARE(prompts.last().buttons, int(Vb::YesNoCancel));
    // Neither prompt had the Critical icon, and errorShown() stays false.
    QVERIFY(!Prompts::errorShown());
}

void TestPrompts::scriptedPromptWithoutAnswerFailsLoudly()
{
    ScriptedPrompts prompts;
    long number = 0;
    try {
        // With an empty queue the prompt throws an AppError numbered InvalidCall, whose
        // description quotes the prompt text.
        Prompts::MsgBox("Proceso Finalizado", Vb::Information, "Aviso al Operador");
    } catch (const AppError& e) {
        number = e.number;
        QVERIFY(e.description.contains("Proceso Finalizado"));
    }
    QCOMPARE(number, ErrNum::InvalidCall);
    // The prompt still counts as unanswered and is logged with the unanswered mark.
    QCOMPARE(Prompts::unansweredCount(), 1);
    QVERIFY(prompts.last().unanswered);
    QCOMPARE(prompts.lastText(), QStringLiteral("Proceso Finalizado"));
    Prompts::clearAll();  // the failure was this test's purpose
}

void TestPrompts::scriptedAnswerMustBeOneOfTheButtons()
{
    ScriptedPrompts prompts;
    prompts.answers({Vb::Retry});
    // Retry is not among the YesNo buttons, so the queued answer is refused with an AppError and
    // the prompt counts as unanswered.
    QVERIFY_THROWS_EXCEPTION(AppError, Prompts::MsgBox("Sin reintento", Vb::YesNo));
    QCOMPARE(Prompts::unansweredCount(), 1);
    Prompts::clearAll();
}

void TestPrompts::fixtureFailsTheTestThatLeftAPromptUnanswered()
{
    // QEXPECT_FAIL with Continue marks as expected the failure recorded when the fixture is
    // destroyed with an unanswered prompt. The test then goes on to check that destroying the
    // fixture put the mode back to Gui.
    QEXPECT_FAIL("", "the fixture reports the prompt nobody answered", Continue);
    {
        ScriptedPrompts prompts;
        try {
            Prompts::MsgBox("swallowed", Vb::OKOnly);
        } catch (const AppError&) {
            // a routine that skips its failing steps hides the error
        }
    }
    QCOMPARE(Prompts::mode(), Prompts::Mode::Gui);
}

void TestPrompts::responderAnswersBeforeTheQueue()
{
    ScriptedPrompts prompts;
    // The responder is asked before the queue. It answers Ignore for critical prompts, and its 0
    // for the others means it gives no answer, so the queued OK answers the second prompt.
    Prompts::setResponder([](const Prompts::Shown& s) { return s.icon == Vb::Critical ? int(Vb::Ignore) : 0; });
    prompts.answers({Vb::OK});
    QCOMPARE(Prompts::MsgBox("falla", Vb::AbortRetryIgnore + Vb::Critical), int(Vb::Ignore));
    QCOMPARE(Prompts::MsgBox("aviso", Vb::OKOnly), int(Vb::OK));
    // The critical prompt, though answered by the responder, still raises the error flag.
    QVERIFY(Prompts::errorShown());
}

void TestPrompts::scriptedInputBox()
{
    ScriptedPrompts prompts;
    // texts() queues the reply that the next InputBox returns.
    prompts.texts({"12,5"});
    QCOMPARE(Prompts::InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "0"), QStringLiteral("12,5"));
    QCOMPARE(prompts.last().kind, QStringLiteral("InputBox"));
    QCOMPARE(prompts.last().reply, QStringLiteral("12,5"));
    QCOMPARE(prompts.last().defaultText, QStringLiteral("0"));

    int answer = Vb::OK;
    // Through a responder, OK accepts the default text and Cancel gives an empty string.
    Prompts::setResponder([&](const Prompts::Shown&) { return answer; });
    QCOMPARE(Prompts::InputBox("p", "t", "7"), QStringLiteral("7"));
    answer = Vb::Cancel;
    QCOMPARE(Prompts::InputBox("p", "t", "7"), QString());
}

// In batch mode, OK prompts answer OK, OK Cancel and Retry Cancel answer Cancel, and questions
// answer No. The Abort Retry Ignore dialog answers Abort, or Ignore when errors are ignored. A
// Critical icon makes any prompt an error, and so does the Abort Retry Ignore dialog even without
// that icon. Ignoring errors changes only that dialog's answer.
void TestPrompts::batchPolicy_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("ignoreErrors");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("error");
    QTest::newRow("OK") << int(Vb::OKOnly + Vb::Information) << false << int(Vb::OK) << false;
    QTest::newRow("critical OK is an error") << int(Vb::OKOnly + Vb::Critical) << false << int(Vb::OK) << true;
    QTest::newRow("OK Cancel") << int(Vb::OKCancel) << false << int(Vb::Cancel) << false;
    QTest::newRow("error dialog aborts") << int(Vb::AbortRetryIgnore + Vb::Critical) << false << int(Vb::Abort) << true;
    QTest::newRow("error dialog ignores when asked") << int(Vb::AbortRetryIgnore) << true << int(Vb::Ignore) << true;
    QTest::newRow("ignoring errors leaves questions alone") << int(Vb::YesNo) << true << int(Vb::No) << false;
    QTest::newRow("Yes No Cancel") << int(Vb::YesNoCancel + Vb::Question) << false << int(Vb::No) << false;
    QTest::newRow("Yes No") << int(Vb::YesNo) << false << int(Vb::No) << false;
    QTest::newRow("critical Yes No") << int(Vb::YesNo + Vb::Critical) << false << int(Vb::No) << true;
    QTest::newRow("Retry Cancel") << int(Vb::RetryCancel) << false << int(Vb::Cancel) << false;
}

void TestPrompts::batchPolicy()
{
    QFETCH(int, style);
    QFETCH(bool, ignoreErrors);
    QFETCH(int, answer);
    QFETCH(bool, error);
    Prompts::setMode(Prompts::Mode::Batch);
    Prompts::setIgnoreErrors(ignoreErrors);
    // The capture keeps batch output out of the test log; this case does not check its text.
    StderrCapture capture;
    QCOMPARE(Prompts::MsgBox("texto", style, "titulo"), answer);
    QCOMPARE(Prompts::errorShown(), error);
    // An answer given by policy is logged like any other.
    QCOMPARE(Prompts::log().last().answer, answer);
}

void TestPrompts::batchPrintsEveryPrompt()
{
    Prompts::setMode(Prompts::Mode::Batch);
    StderrCapture capture;
    Prompts::MsgBox("Proceso Finalizado", Vb::Information, "Aviso al Operador");
    // Without a title, the default Ruvanto is printed.
    Prompts::MsgBox("línea 1\r\nlínea 2");
    QCOMPARE(Prompts::InputBox("Cantidad", "Carga de Datos", "3"), QStringLiteral("3"));
    // Each prompt becomes one "title: text" line, and CRLF inside a text becomes a plain newline.
    // An InputBox in batch mode returns its default, here 3.
    QCOMPARE(capture.text(), QStringLiteral("Aviso al Operador: Proceso Finalizado\n"
                                            "Ruvanto: línea 1\nlínea 2\n"
                                            "Carga de Datos: Cantidad\n"));
}

void TestPrompts::guiMessageBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("action");  // a button's text, "Escape", "Enter" or "close"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("answer");
    const QStringList ok{"Aceptar"}, okCancel{"Aceptar", "Cancelar"}, ari{"Anular", "Reintentar", "Omitir"},
        ync{"Sí", "No", "Cancelar"}, yn{"Sí", "No"}, rc{"Reintentar", "Cancelar"};
    // Styles are raw numbers; the row names say which buttons each shows, and adding 256 makes the
    // second button the default, as 'second as default' shows.
    QTest::newRow("OK") << 0 << "Aceptar" << ok << int(Vb::OK);
    QTest::newRow("OK, Escape") << 64 << "Escape" << ok << int(Vb::OK);
    QTest::newRow("OK Cancel, Cancelar") << 1 << "Cancelar" << okCancel << int(Vb::Cancel);
    QTest::newRow("OK Cancel, Escape") << 1 << "Escape" << okCancel << int(Vb::Cancel);
    QTest::newRow("error, Reintentar") << 18 << "Reintentar" << ari << int(Vb::Retry);
    QTest::newRow("error, Omitir") << 18 << "Omitir" << ari << int(Vb::Ignore);
    QTest::newRow("error, Anular") << 18 << "Anular" << ari << int(Vb::Abort);
    // Escape and the close box on the error dialog give Abort, leaving the routine. On Yes No they
    // give No, and on dialogs with Cancel they give Cancel.
    QTest::newRow("error, Escape abandons") << 18 << "Escape" << ari << int(Vb::Abort);
    QTest::newRow("error, close box abandons") << 18 << "close" << ari << int(Vb::Abort);
    QTest::newRow("Yes No Cancel, Sí") << 3 << "Sí" << ync << int(Vb::Yes);
    QTest::newRow("Yes No Cancel, Escape") << 3 << "Escape" << ync << int(Vb::Cancel);
    QTest::newRow("Yes No, No") << 36 << "No" << yn << int(Vb::No);
    QTest::newRow("Yes No, Escape says No") << 36 << "Escape" << yn << int(Vb::No);
    QTest::newRow("Yes No, close box says No") << 36 << "close" << yn << int(Vb::No);
    QTest::newRow("Yes No, Enter takes the first") << 4 << "Enter" << yn << int(Vb::Yes);
    QTest::newRow("Yes No, second as default") << 4 + 256 << "Enter" << yn << int(Vb::No);
    QTest::newRow("Retry Cancel, Escape") << 5 << "Escape" << rc << int(Vb::Cancel);
}

void TestPrompts::guiMessageBox()
{
    QFETCH(int, style);
    QFETCH(QString, action);
    QFETCH(QStringList, buttons);
    QFETCH(int, answer);
    QString title, text;
    QStringList seen;
    whenModalShown([&](QWidget* w) {
        // A modal widget that is not a message box is closed, so the call under test cannot wait
        // forever.
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return w->close();
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        if (action == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == "Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == "close")
            box->close();
        else
            for (QAbstractButton* b : box->buttons())
                if (b->text() == action)
                    QTest::mouseClick(b, Qt::LeftButton);
        return true;
    });
    // The text read back from the box must have the CRLF turned into a newline and the <b> kept as
    // written, and the title defaults to Ruvanto.
    QCOMPARE(Prompts::MsgBox("Primera\r\nSegunda <b>", style), answer);
    QCOMPARE(title, QStringLiteral("Ruvanto"));
    QCOMPARE(text, QStringLiteral("Primera\nSegunda <b>"));
    // Sorting makes the check independent of the order in which Qt lays out the buttons.
    QCOMPARE(sorted(seen), sorted(buttons));
}

void TestPrompts::guiInputBox_data()
{
    QTest::addColumn<QString>("typed");  // empty: keep the default
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("reply");
    QTest::newRow("typed and accepted") << "15" << true << "15";
    QTest::newRow("default accepted") << "" << true << "4";
    QTest::newRow("cancelled gives nothing") << "15" << false << "";
}

void TestPrompts::guiInputBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, reply);
    QString shownDefault, title;
    whenModalShown([&](QWidget* w) {
        // The input dialog is recognised by its line edit; a modal widget without one is closed.
        auto* edit = w->findChild<QLineEdit*>();
        if (!edit)
            return w->close();
        title = w->windowTitle();
        shownDefault = edit->text();
        if (!typed.isEmpty()) {
            // Selecting all first makes the typed text replace the default instead of being added
            // to it.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // Buttons are found by their Spanish labels: Aceptar accepts and Cancelar cancels.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == (accept ? "Aceptar" : "Cancelar"))
                QTest::mouseClick(b, Qt::LeftButton);
        return true;
    });
    // A cancelled dialog returns an empty string even though text was typed.
    QCOMPARE(Prompts::InputBox("Cantidad", "Carga de Datos", "4"), reply);
    QCOMPARE(shownDefault, QStringLiteral("4"));
    QCOMPARE(title, QStringLiteral("Carga de Datos"));
}

// QTEST_MAIN makes an application object here, which the GUI cases need to show real dialogs.
QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
