// Gui mode's boxes: QMessageBox and QInputDialog with Spanish button texts, registered as
// the prompts' presenter when the window library is linked.
#include "Prompts.h"
#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Prompts {
namespace {
// What a window frame takes beside its title: the program's icon and three buttons.
constexpr int MargenMarco = 140;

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

// A short message in a box whose title is longer ("Proceso Finalizado" under "Aviso al
// Operador") would leave the window frame no room for the title: the box is widened to
// the title, written larger and bolder as frames do, beside the frame's icon and buttons.
void anchoDelTitulo(QMessageBox& box, const QString& titulo)
{
    auto* grilla = qobject_cast<QGridLayout*>(box.layout());
    if (!grilla)
        return;
    QFont letra = box.font();
    letra.setBold(true);
    letra.setPointSizeF(letra.pointSizeF() * 1.25);
    const int ancho = QFontMetrics(letra).horizontalAdvance(titulo) + MargenMarco;
    grilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grilla->rowCount(), 0, 1,
                    grilla->columnCount());
}

int guiMsgBox(const Shown& s, int style)
{
    QMessageBox box(messageIcon(s.icon), s.title, displayText(s.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // database messages may hold '<' and '&'
    anchoDelTitulo(box, s.title);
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
