// Plugs the access dialog and the report engine into the start and end of the run.
#include "MotorReportes.h"
#include "PartesVentana.h"
#include "frmAcceso.h"

namespace {
const struct Registro {
    Registro()
    {
        ModGlobal::PartesVentana& partes = ModGlobal::partesVentana();
        partes.dialogoAcceso = &frmAcceso::PedirDatos;
        partes.carpetaReportes = [](const QString& folder) { MotorReportes::instance().CarpetaReportes(folder); };
        partes.liberarReportes = &MotorReportes::release;
    }
} registro;
}  // namespace
