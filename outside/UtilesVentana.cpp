// The calendar and the window hooks: the utilities that need widgets.
#include "Utiles.h"
#include "IdiomaEspanol.h"
#include "Entorno.h"
#include "Prompts.h"
#include "VbText.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Utiles {
namespace {

std::function<std::optional<QDate>()>& fechaScripted()
{
    static std::function<std::optional<QDate>()> answer;
    return answer;
}

bool hayPantalla() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::optional<QDate> dialogoFecha(QWidget* parent, const QDate& inicial)
{
    QDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ElegirFecha"));
    dialog.setWindowTitle(QStringLiteral("Elegir Fecha"));
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendario"));
    // Month and day names in Spanish, whatever the machine's language.
    calendar->setLocale(IdiomaEspanol::locale());
    calendar->setGridVisible(true);
    calendar->setSelectedDate(inicial);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click or Enter on a day picks it, as in any date picker.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

// Restablecer's part: takes back any wait cursor the interrupted routine had set, so
// that the user is not left with an hourglass.
const struct Registro {
    Registro()
    {
        setRestablecerVentanas([] {
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
                while (QApplication::overrideCursor())
                    QApplication::restoreOverrideCursor();
            }
        });
    }
} registro;

}  // namespace

QString ElegirFecha(QWidget* parent, const QString& initial)
{
    const QDateTime dada = VbText::parseDate(initial);
    const QDate inicial = dada.isValid() ? dada.date() : QDate::currentDate();
    std::optional<QDate> elegida;
    if (fechaScripted())
        elegida = fechaScripted()();
    else if (Prompts::mode() != Prompts::Mode::Batch && hayPantalla())
        elegida = dialogoFecha(parent, inicial);
    if (!elegida || !elegida->isValid())
        return QString();
    return elegida->toString(QStringLiteral("dd/MM/yyyy"));
}

void setFechaScriptedAnswer(std::function<std::optional<QDate>()> answer) { fechaScripted() = std::move(answer); }

// Brings the window within its screen, so that it never opens out of reach.
void PrepararVentana(QWidget* window, int) { Entorno::AjustarVentana(window); }

// Brings a window that has just opened to the front.
void AlAbrirVentana(QWidget* window, const QString&)
{
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

// Nothing to do when a window closes: no window state is kept between runs.
void AlCerrarVentana(QWidget*, const QString&) {}

}  // namespace Utiles
