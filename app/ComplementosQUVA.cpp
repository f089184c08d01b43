#include "ComplementosQUVA.h"
#include "ConsultarTablaCampo.h"
#include "FrmQUVA.h"
#include "GrillaCarpetas.h"
#include "IntercambioEscritor.h"
#include "Lib_ClsCons3.h"
#include "NovedadesVentana.h"
#include "TratarErrorGrabacion.h"

ComplementosQUVA ComplementosQUVA::predeterminados()
{
    ComplementosQUVA c;
    c.escritorIntercambio = [](FrmQUVA&) { return std::make_unique<IntercambioEscritor>(); };
    c.cargarNovedades = [](FrmQUVA& ventana) { NovedadesVentana::CargarNovedades(ventana); };
    c.prepararGrilla = [](FrmQUVA& ventana) { GrillaCarpetas::instalar(ventana); };
    c.prepararBusqueda = [](const QString& conexion) { Lib_ClsCons3::instance().gConnString = conexion; };
    c.consultarTabla = &ConsultarTablaCampo;
    c.tratarErrorGrabacion = &TratarErrorGrabacion;
    return c;
}
