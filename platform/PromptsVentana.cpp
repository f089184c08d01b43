// Gui mode's boxes: QMessageBox and QInputDialog with Spanish button texts, registered as
// the prompts' presenter when the window library is linked.
#include "Prompts.h"
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Prompts {
namespace {

QString answerText(int answer)
{
    switch (answer) {
    case Vb::OK: return QStringLiteral("Aceptar");
    case Vb::Cancel: return QStringLiteral("Cancelar");
    case Vb::Abort: return QStringLiteral("Anular");
    case Vb::Retry: return QStringLiteral("Reintentar");
    case Vb::Ignore: return QStringLiteral("Omitir");
    case Vb::Yes: return QStringLiteral("Sí");
    case Vb::No: return QStringLiteral("No");
    }
    return QString();
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case Vb::Cancel: return QMessageBox::Cancel;
    case Vb::Abort: return QMessageBox::Abort;
    case Vb::Retry: return QMessageBox::Retry;
    case Vb::Ignore: return QMessageBox::Ignore;
    case Vb::Yes: return QMessageBox::Yes;
    case Vb::No: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon messageIcon(int icon)
{
    switch (icon) {
    case Vb::Critical: return QMessageBox::Critical;
    case Vb::Question: return QMessageBox::Question;
    case Vb::Exclamation: return QMessageBox::Warning;
    case Vb::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

int guiMsgBox(const Shown& s, int style)
{
    QMessageBox box(messageIcon(s.icon), s.title, displayText(s.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // database messages may hold '<' and '&'
    const QList<int> answers = answersFor(s.buttons);
    QList<QPushButton*> buttons;
    for (int a : answers) {
        QPushButton* b = box.addButton(standardButton(a));
        b->setText(answerText(a));
        buttons.append(b);
    }
    const int defaultIndex = (style & 0x300) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons.at(defaultIndex));
    const int escape = escapeAnswer(s.buttons);
    box.setEscapeButton(buttons.at(answers.indexOf(escape)));
    box.exec();
    const int clicked = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return clicked >= 0 ? answers.at(clicked) : escape;
}

QString guiInputBox(const Shown& s)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(s.title);
    dialog.setLabelText(displayText(s.text));
    dialog.setTextValue(s.defaultText);
    dialog.setOkButtonText(answerText(Vb::OK));
    dialog.setCancelButtonText(answerText(Vb::Cancel));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

const struct Registro {
    Registro() { setPresenter({guiMsgBox, guiInputBox}); }
} registro;

}  // namespace
}  // namespace Prompts
