#pragma once
// Keyboard and field helpers for the filter boxes. Key codes are Qt::Key values
// (key-down) or character codes (key press), as each function says.
#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace Controles {
// Index of the box whose data-field name (property "DataField") is the given one, any case; -1 when none.
int IndiceCampo(const QString& dataField, const QList<QLineEdit*>& boxes);
// A key (Qt::Key) that ends the input of a field: Enter, Return, Tab, Backtab, Up, Down.
bool EsTeclaDeSalida(int keyCode);
// Moves the focus from the widget to the next one in tab order that can take it;
// Up and Backtab move to the previous one. Other keys move forwards too.
void PasarAlSiguiente(QWidget* from, int keyCode);
// A typed character (its code) as the box should take it; 0 = cancelled. Enter and the
// other control characters are cancelled (Enter is handled on key-down, so it must not
// reach the box), except Backspace; a read-only or disabled box takes nothing.
int FiltrarTecla(QLineEdit* box, int keyCode);
}  // namespace Controles
