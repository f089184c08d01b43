#pragma once
// What the program knows of the station it runs on.
#include <QString>
class QWidget;

namespace Entorno {
QString IdentidadA();  // this machine's host name
QString IdentidadB();  // the user's login name
// Moves a window that lies (partly) off every screen back onto the nearest one, and
// shrinks one larger than that screen's work area. In the window library (EntornoVentana).
void AjustarVentana(QWidget* window);
}  // namespace Entorno
