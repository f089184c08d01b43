/*
 * Routes every message and input box through one process-wide State according to its mode. Gui
 * gives the box to the registered presenter when a widget application runs; otherwise, and in
 * Batch, the box is printed and answered without waiting. Scripted takes the answer from a
 * responder or the queues, and throws when none fits. Boxes not given to the presenter are logged.
 * Error boxes set errorShown and, when not retried, count in errorsGivenUp. While a Tentativa is
 * active, every box throws instead.
 */
#include "Prompts.h"
#include "Tentativa.h"
#include "TextosError.h"
#include "AppError.h"
#include <QCoreApplication>
#include <cstdio>

namespace Prompts {
namespace {

struct State {
    Mode mode = Mode::Gui;
    QList<int> answers;
    QList<QString> texts;
    std::function<int(const Shown&)> responder;
    QList<Shown> log;
    // Prompts that found no answer, counted until clearAll.
    int unanswered = 0;
    bool ignoreErrors = false;
    // Stays set until resetErrorShown, which clearAll does not call.
    bool errorShown = false;
    // Never reset: it counts from program start.
    int errorsGivenUp = 0;
    Presenter presenter;
};

State& state()
{
    static State s;
    return s;
}

int batchAnswer(int buttons)
{
    switch (buttons) {
    // Batch error boxes answer Abort, or Ignore when ignoreErrors is set; a question without
    // Cancel answers No, never Yes.
    case Vb::AbortRetryIgnore: return state().ignoreErrors ? Vb::Ignore : Vb::Abort;
    case Vb::YesNo:
    case Vb::YesNoCancel: return Vb::No;
    }
    // The other button sets answer as Escape would: OK+Cancel and Retry+Cancel give Cancel, and OK
    // alone gives OK.
    return escapeAnswer(buttons);
}

// Boxes need a widget application: a console run (QCoreApplication) prints them instead.
bool widgetApplication()
{
    // Checked by class name, so this file needs no widget headers.
    return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication");
}

void printToStderr(const Shown& s)
{
    const QByteArray line = (s.title + QStringLiteral(": ") + displayText(s.text) + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

[[noreturn]] void failUnanswered(Shown s, const QString& why)
{
    // The prompt goes into the log as unanswered, with answer 0, before the throw, so a test can
    // still read it.
    s.unanswered = true;
    s.answer = 0;
    state().log.append(s);
    ++state().unanswered;
    const QString message = QStringLiteral("Prompts: %1 for %2 \"%3: %4\"").arg(why, s.kind, s.title, s.text);
    std::fputs((message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // VB's invalid procedure call: a number no routine of the program treats specially.
    throw AppError(ErrNum::InvalidCall, message, QStringLiteral("Prompts"));
}

int scriptedMsgBox(const Shown& s)
{
    State& st = state();
    // The responder goes first; an answer of 0 or less falls back to the queue, oldest first.
    int answer = st.responder ? st.responder(s) : 0;
    if (answer <= 0) {
        if (st.answers.isEmpty())
            failUnanswered(s, QStringLiteral("no answer queued"));
        answer = st.answers.takeFirst();
    }
    // A queued Yes (6) for an OK+Cancel box fails here instead of being returned.
    if (!answersFor(s.buttons).contains(answer))
        failUnanswered(s, QStringLiteral("answer %1 is not a button").arg(answer));
    return answer;
}

QString scriptedInputBox(const Shown& s)
{
    State& st = state();
    const int answer = st.responder ? st.responder(s) : 0;
    // From the responder, 1 gives the default text and 2 an empty text; any other answer takes the
    // next queued text.
    if (answer == Vb::OK)
        return s.defaultText;
    if (answer == Vb::Cancel)
        return QString();
    if (st.texts.isEmpty())
        failUnanswered(s, QStringLiteral("no text queued"));
    return st.texts.takeFirst();
}

}  // namespace

void setMode(Mode mode) { state().mode = mode; }
Mode mode() { return state().mode; }
QString defaultTitle() { return QStringLiteral("Ruvanto"); }

// What Escape and the close box answer. An error dialog has no Cancel: Escape means
// "get me out of here", so it abandons the routine (Abort) rather than retrying or
// carrying on past the failure. A Yes/No question without Cancel answers No.
int escapeAnswer(int buttons)
{
    switch (buttons) {
    case Vb::OKCancel:
    case Vb::YesNoCancel:
    case Vb::RetryCancel: return Vb::Cancel;
    case Vb::AbortRetryIgnore: return Vb::Abort;
    case Vb::YesNo: return Vb::No;
    }
    return Vb::OK;
}

// VB texts break lines with CR or CR LF; Qt's labels break only on LF.
QString displayText(QString text)
{
    // CR LF must be replaced first, or it would become two line breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void setPresenter(Presenter presenter) { state().presenter = std::move(presenter); }

QList<int> answersFor(int buttons)
{
    switch (buttons) {
    case Vb::OKCancel: return {Vb::OK, Vb::Cancel};
    case Vb::AbortRetryIgnore: return {Vb::Abort, Vb::Retry, Vb::Ignore};
    case Vb::YesNoCancel: return {Vb::Yes, Vb::No, Vb::Cancel};
    case Vb::YesNo: return {Vb::Yes, Vb::No};
    case Vb::RetryCancel: return {Vb::Retry, Vb::Cancel};
    }
    return {Vb::OK};
}

int MsgBox(const QString& text, int style, const QString& title)
{
    // Inside a Tentativa no box may wait for an answer: the text comes back as a component
    // failure.
    if (Tentativa::activa())
        throw AppError(ErrNum::ComponentFailure, text);
    Shown s;
    s.kind = QStringLiteral("MsgBox");
    // The operating system's messages reach here in English, inside error descriptions.
    s.text = TextosError::enEspanol(text);
    s.title = title.isEmpty() ? defaultTitle() : title;
    // Style 20 (16 + 4) gives buttons 4 (Yes+No) and icon 16; the default-button bits reach only
    // the presenter, through style.
    s.buttons = style & 7;
    if (s.buttons > Vb::RetryCancel)
        s.buttons = Vb::OKOnly;  // 6 and 7 are no button set: VB shows OK
    s.icon = style & 0x70;
    State& st = state();
    // An error box is a critical one or one offering Abort/Retry/Ignore, whatever its icon.
    const bool error = s.icon == Vb::Critical || s.buttons == Vb::AbortRetryIgnore;
    if (error)
        st.errorShown = true;
    switch (st.mode) {
    case Mode::Gui:
        if (st.presenter.msgBox && widgetApplication()) {
            // The presenter's answer is returned directly and not logged.
            const int answer = st.presenter.msgBox(s, style);
            if (error && answer != Vb::Retry)
                ++st.errorsGivenUp;
            return answer;
        }
        [[fallthrough]];
    case Mode::Batch:
        printToStderr(s);
        s.answer = batchAnswer(s.buttons);
        break;
    case Mode::Scripted: s.answer = scriptedMsgBox(s); break;
    }
    if (error && s.answer != Vb::Retry)
        ++st.errorsGivenUp;
    st.log.append(s);
    return s.answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (Tentativa::activa())
        throw AppError(ErrNum::ComponentFailure, prompt);
    Shown s;
    s.kind = QStringLiteral("InputBox");
    s.text = prompt;
    s.title = title.isEmpty() ? defaultTitle() : title;
    // An input box always offers OK and Cancel.
    s.buttons = Vb::OKCancel;
    s.defaultText = defaultText;
    State& st = state();
    switch (st.mode) {
    case Mode::Gui:
        if (st.presenter.inputBox && widgetApplication())
            return st.presenter.inputBox(s);
        [[fallthrough]];
    case Mode::Batch:
        printToStderr(s);
        // In batch, the reply is always the default text.
        s.reply = defaultText;
        break;
    case Mode::Scripted: s.reply = scriptedInputBox(s); break;
    }
    st.log.append(s);
    return s.reply;
}

void queueAnswer(int answer) { state().answers.append(answer); }
void queueText(const QString& text) { state().texts.append(text); }
void setResponder(std::function<int(const Shown&)> responder) { state().responder = std::move(responder); }
QList<Shown> log() { return state().log; }

void clearAll()
{
    // Mode, presenter, ignoreErrors, errorShown and errorsGivenUp survive clearAll.
    State& st = state();
    st.answers.clear();
    st.texts.clear();
    st.responder = nullptr;
    st.log.clear();
    st.unanswered = 0;
}

int pendingAnswers() { return state().answers.size() + state().texts.size(); }
int unansweredCount() { return state().unanswered; }

void setIgnoreErrors(bool ignore) { state().ignoreErrors = ignore; }
bool errorShown() { return state().errorShown; }
int errorsGivenUp() { return state().errorsGivenUp; }
void resetErrorShown() { state().errorShown = false; }

}  // namespace Prompts
