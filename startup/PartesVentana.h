#pragma once
// The window parts of the start and end of a run. The window library of this folder
// (InicioVentana) sets them when it is linked; a run without it goes on without them:
// no access dialog (as if cancelled) and no report engine.
#include "DB_Dll.h"
#include <QString>
#include <functional>

namespace ModGlobal {
struct PartesVentana {
    // The access dialog, set as DB_Dll::dialogoAcceso when that is unset.
    std::function<bool(DB_Dll::DatosAcceso&)> dialogoAcceso;
    // The report engine's definitions folder, given the program folder.
    std::function<void(const QString& programFolder)> carpetaReportes;
    // The report engine let go at the end of the run.
    std::function<void()> liberarReportes;
};
PartesVentana& partesVentana();
}  // namespace ModGlobal
