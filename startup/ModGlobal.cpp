/*
 * The single definitions of the program-wide settings, with their starting values; ahora reads the
 * system clock until a test replaces it.
 */
#include "ModGlobal.h"

namespace ModGlobal {
QString gClaveEstacion;
double gFlatToolbars = 0;
QString gCadenaDSN;
QString gTablaConfiguracion;
QString CantidadDecimales;
bool UsaFacturaProforma = false;
long gIdSesion = 0;
const QString FormatoFecha = QStringLiteral("dd/MM/yy");
const QString FormatoHora = QStringLiteral("HH:mm");
QDateTime (*ahora)() = &QDateTime::currentDateTime;
std::function<void(const QString&, const QString&)> prepararConsultas;
}  // namespace ModGlobal
