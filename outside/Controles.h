#pragma once
// Keyboard and field helpers for the filter boxes.
#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace Controles {
// Index of the box whose data-field name (property "DataField") is the given one, any case; -1 when none.
int IndiceCampo(const QString& dataField, const QList<QLineEdit*>& boxes);
bool EsTeclaDeSalida(int keyCode);                  // Enter, Return, Tab, Up, Down
void PasarAlSiguiente(QWidget* from, int keyCode);  // next (Up: previous) in tab order
// May change or cancel a typed key (0 = cancelled) before the box takes it.
int FiltrarTecla(QLineEdit* box, int keyCode);
}
