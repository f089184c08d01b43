/*
 * Moves between entry boxes: finds a box by its "DataField" property, tells which keys leave a
 * box, passes focus along the window's focus chain and filters the keys a box accepts.
 */
#include "Controles.h"
#include <QLineEdit>
#include <QVariant>

namespace Controles {
namespace {

bool puedeRecibirFoco(const QWidget* w, const QWidget* window)
{
    return w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
        && !w->focusProxy();
}

}  // namespace

int IndiceCampo(const QString& dataField, const QList<QLineEdit*>& boxes)
{
    for (int i = 0; i < boxes.size(); ++i) {
        // Null entries are skipped and the name is compared in any case; the first match wins.
        if (boxes.at(i)
            && boxes.at(i)->property("DataField").toString().compare(dataField, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool EsTeclaDeSalida(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    }
    return false;
}

void PasarAlSiguiente(QWidget* from, int keyCode)
{
    if (!from)
        return;
    const bool atras = keyCode == Qt::Key_Up || keyCode == Qt::Key_Backtab;
    const QWidget* window = from->window();
    // The walk stops on coming back round to from, so when nothing qualifies the focus stays where
    // it is.
    for (QWidget* w = atras ? from->previousInFocusChain() : from->nextInFocusChain(); w && w != from;
         w = atras ? w->previousInFocusChain() : w->nextInFocusChain()) {
        if (puedeRecibirFoco(w, window)) {
            w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

int FiltrarTecla(QLineEdit* box, int keyCode)
{
    if (!box || box->isReadOnly() || !box->isEnabled())
        return 0;
    // Backspace (8) passes although it is below 32. Other control codes and 127 become 0, as does
    // every key in a read-only or disabled box.
    if (keyCode == 8)
        return keyCode;
    if (keyCode < 32 || keyCode == 127)
        return 0;
    return keyCode;
}

}  // namespace Controles
