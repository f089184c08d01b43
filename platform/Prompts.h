#pragma once
// Every message box and input box of the program goes through here.
// VB style numbers: buttons 0 OK, 1 OK+Cancel, 2 Abort+Retry+Ignore, 3 Yes+No+Cancel,
// 4 Yes+No, 5 Retry+Cancel; icons 16 critical, 32 question, 48 exclamation, 64 information;
// 256 / 512 make the second / third button the default one.
// Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
//   Gui      QMessageBox / QInputDialog with Spanish button texts, shown by the presenter
//            the window library (PromptsVentana) registers; without it, or without a
//            QApplication, the box is printed and answered as in batch mode.
//   Scripted tests queue the answers and read back every prompt shown; a prompt
//            without a queued answer fails loudly (AppError, and the log says so).
//   Batch    the prompt is printed to stderr as "title: text"; error dialogs
//            (Abort/Retry/Ignore) answer Abort, or Ignore when ignoreErrors is set;
//            Yes/No questions answer No; OK+Cancel and Retry+Cancel answer Cancel;
//            an input box answers its default.
#include <QList>
#include <QString>
#include <functional>

namespace Vb {
enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum Style {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512
};
}  // namespace Vb

namespace Prompts {
enum class Mode { Gui, Scripted, Batch };

struct Shown {
    QString kind;   // "MsgBox" or "InputBox"
    QString text;
    QString title;  // as shown: "Ruvanto" when the caller gave none
    int buttons = 0;  // style & 7
    int icon = 0;     // style & 0x70
    int answer = 0;   // the answer given (0 for an input box, and for a prompt left unanswered)
    QString reply;    // the text an input box answered
    QString defaultText;  // an input box's default
    bool unanswered = false;  // scripted mode had no answer for it
};

void setMode(Mode mode);
Mode mode();
QString defaultTitle();  // "Ruvanto": the title of a box called without one

int MsgBox(const QString& text, int style = 0, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// The answer codes a box of these buttons (style & 7) can give, in the order shown.
QList<int> answersFor(int buttons);
// What Escape and the close box answer for a box of these buttons.
int escapeAnswer(int buttons);
// The text as shown: VB's CR and CR LF line breaks become LF.
QString displayText(QString text);

// Gui mode: the windows that show the boxes.
struct Presenter {
    std::function<int(const Shown&, int style)> msgBox;  // the answer clicked
    std::function<QString(const Shown&)> inputBox;       // the text; empty when cancelled
};
void setPresenter(Presenter presenter);

// Scripted mode.
void queueAnswer(int answer);
void queueText(const QString& text);
// Called for each prompt before the queue is consulted; returning > 0 answers it.
// For an input box, 1 (OK) answers its default text and 2 (Cancel) an empty text.
void setResponder(std::function<int(const Shown&)> responder);
QList<Shown> log();  // kept in scripted and batch modes
void clearAll();  // queue, responder, log and the unanswered count
int pendingAnswers();  // answers and texts queued but not used yet
int unansweredCount();  // prompts that found no answer since clearAll()

// Batch mode.
void setIgnoreErrors(bool ignore);
bool errorShown();  // a critical or Abort/Retry/Ignore box was shown (exit status 1)
// How many of those boxes were answered otherwise than Retry (a step given up or passed
// over) since the program started: a routine compares two readings to learn whether
// something it called gave up on the way.
int errorsGivenUp();
void resetErrorShown();
}  // namespace Prompts
