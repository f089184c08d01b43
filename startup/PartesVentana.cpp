/*
 * Keeps one window-parts set for the whole run, built on first use.
 */
#include "PartesVentana.h"

namespace ModGlobal {
PartesVentana& partesVentana()
{
    static PartesVentana partes;
    return partes;
}
}  // namespace ModGlobal
