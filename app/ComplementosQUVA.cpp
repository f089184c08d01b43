#include "ComplementosQUVA.h"
#include "FrmQUVA.h"
#include "GrillaCarpetas.h"
#include "IntercambioEscritor.h"
#include "NovedadesVentana.h"

ComplementosQUVA ComplementosQUVA::predeterminados()
{
    ComplementosQUVA c;
    c.escritorIntercambio = [](FrmQUVA&) { return std::make_unique<IntercambioEscritor>(); };
    c.cargarNovedades = [](FrmQUVA& ventana) { NovedadesVentana::CargarNovedades(ventana); };
    c.prepararGrilla = [](FrmQUVA& ventana) { GrillaCarpetas::instalar(ventana); };
    return c;
}
