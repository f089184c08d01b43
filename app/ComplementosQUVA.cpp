/*
 * Builds the default routines plugged into the main window. Each lambda forwards the window to its
 * part; the exchange writer first runs a once-per-session warning about missing delivery indexes.
 */
#include "ComplementosQUVA.h"
#include "ConsultarTablaCampo.h"
#include "DB_Dll.h"
#include "FrmQUVA.h"
#include "GrillaCarpetas.h"
#include "IndicesEntrega.h"
#include "IntercambioEscritor.h"
#include "Lib_ClsCons3.h"
#include "NovedadesVentana.h"
#include "Prompts.h"
#include "TratarErrorGrabacion.h"

namespace {
// A missing index makes every voucher read a whole table: named at the start of a
// generation, once a session.
void avisarIndices()
{
    // The flag is set only once a warning was shown, so with no connection or nothing missing the
    // check runs again on the next generation.
    static bool avisado = false;
    if (avisado || !DB_Dll::instance().gCnn)
        return;
    const QString aviso = IndicesEntrega::avisoGeneracion(IndicesEntrega::comprobar(*DB_Dll::instance().gCnn, true));
    if (aviso.isEmpty())
        return;
    avisado = true;
    Prompts::MsgBox(aviso, Vb::OKOnly + Vb::Information, QStringLiteral("Aviso al Operador"));
}
}  // namespace

ComplementosQUVA ComplementosQUVA::predeterminados()
{
    ComplementosQUVA c;
    c.escritorIntercambio = [](FrmQUVA&) {
        avisarIndices();
        return std::make_unique<IntercambioEscritor>();
    };
    // The window's import hands itself to NovedadesVentana.
    c.cargarNovedades = [](FrmQUVA& ventana) { NovedadesVentana::CargarNovedades(ventana); };
    c.prepararGrilla = [](FrmQUVA& ventana) { GrillaCarpetas::instalar(ventana); };
    c.prepararBusqueda = [](const QString& conexion) { Lib_ClsCons3::instance().gConnString = conexion; };
    c.consultarTabla = &ConsultarTablaCampo;
    c.tratarErrorGrabacion = &TratarErrorGrabacion;
    return c;
}
