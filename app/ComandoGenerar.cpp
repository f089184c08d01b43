#include "ComandoGenerar.h"
#include "ComandosLote.h"
#include "ConsultaComprobantes.h"
#include "DB_Dll.h"
#include "IndicesEntrega.h"
#include "IntercambioEscritor.h"
#include "OpcionesFiltro.h"
#include <QDir>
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
    IntercambioEscritor escritor;
    const std::shared_ptr<const QList<IntercambioEscritor::Carpeta>> carpetas = escritor.carpetas();
    ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), destino, &escritor).ejecutar();

    long total = 0;
    QStringList detalle;
    if (carpetas) {
        for (const IntercambioEscritor::Carpeta& c : *carpetas) {
            total += c.comprobantes;
            detalle.append(QDir::toNativeSeparators(c.carpeta) + QStringLiteral(" ") + QString::number(c.comprobantes));
        }
    }
    out << "generar: " << total << " comprobantes escritos";
    if (!detalle.isEmpty())
        out << " en " << detalle.size() << (detalle.size() == 1 ? " carpeta: " : " carpetas: ")
            << detalle.join(QStringLiteral(", "));
    out << '\n';
    out.flush();
    ComandosLote::cerrar();
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoGenerar
