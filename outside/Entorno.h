#pragma once
#include <QString>
class QWidget;

namespace Entorno {
QString IdentidadA();  // this machine's host name
QString IdentidadB();  // the user's login name
void AjustarVentana(QWidget* window);
}
