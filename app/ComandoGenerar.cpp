#include "ComandoGenerar.h"
#include "ComandosLote.h"
#include "ConsultaComprobantes.h"
#include "DB_Dll.h"
#include "IndicesEntrega.h"
#include "IntercambioEscritor.h"
#include "OpcionesFiltro.h"
#include "ResumenCorrida.h"
#include "UltimasCorridas.h"
#include "ModGlobal.h"
#include <QTextStream>

namespace ComandoGenerar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    OpcionesFiltro opciones;
    QStringList parametros;
    QString error;
    if (!opciones.leer(args, parametros, error)) {
        err << "ruvanto generar: " << error << '\n'
            << "uso: ruvanto generar [filtros] [@-parámetros]\n"
            << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    FiltrosConsulta filtros;
    if (!ComandosLote::abrirConFiltros(parametros, opciones, QStringLiteral("generar"), err, filtros))
        return 2;
    // A missing index makes every voucher read a whole table: named once, before the work.
    const QString aviso = DB_Dll::instance().gCnn
                              ? IndicesEntrega::avisoGeneracion(IndicesEntrega::comprobar(*DB_Dll::instance().gCnn, true))
                              : QString();
    if (!aviso.isEmpty())
        err << "generar: " << aviso << Qt::endl;
    // Generating lists nothing: the rows go to the exchange files only.
    struct SinListas : DestinoConsulta {
        void pendiente(const FilaComprobante&) override {}
        void entregado(const FilaComprobante&) override {}
        void totales(const TotalesConsulta&) override {}
    } destino;
    std::shared_ptr<const QList<IntercambioEscritor::Resultado>> resultados;
    {
        IntercambioEscritor escritor;
        resultados = escritor.resultados();
        ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), destino, &escritor).ejecutar();
    }

    bool faltan = false;
    for (const IntercambioEscritor::Resultado& r : *resultados)
        faltan = faltan || r.estado != IntercambioEscritor::Estado::Escrito;
    out << "generar: " << ResumenCorrida::totalGeneracion(*resultados) << '\n';
    for (const IntercambioEscritor::Resultado& r : *resultados)
        out << "generar: " << ResumenCorrida::lineaVendedor(r) << '\n';
    UltimasCorridas::recordarGeneracion(*resultados, ModGlobal::ahora());
    out.flush();
    ComandosLote::cerrar();
    // A seller whose files were not written or not put in place is a run that did not do
    // all it was asked.
    return faltan ? 1 : ComandosLote::estadoFinal();
}
}  // namespace ComandoGenerar
