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
namespace {
// One line per seller: where its vouchers went, or why they did not.
QString lineaVendedor(const IntercambioEscritor::Resultado& r)
{
    const QString carpeta = QDir::toNativeSeparators(r.carpeta);
    switch (r.estado) {
    case IntercambioEscritor::Estado::Escrito: {
        QString linea = QStringLiteral("generar: vendedor %1: %2 comprobantes y %3 líneas en %4")
                            .arg(r.vendedor)
                            .arg(r.comprobantes)
                            .arg(r.lineas)
                            .arg(carpeta);
        if (!r.testigo.isEmpty()) {
            QStringList copias;
            for (const QString& c : r.testigo)
                copias << QDir::toNativeSeparators(c);
            linea += QStringLiteral("; los anteriores guardados en ") + copias.join(QStringLiteral(", "));
        }
        return linea;
    }
    case IntercambioEscritor::Estado::NoColocado:
        return QStringLiteral("generar: vendedor %1: carpeta %2 sin cambios: %3").arg(r.vendedor, carpeta, r.motivo);
    case IntercambioEscritor::Estado::Omitido:
        return QStringLiteral("generar: vendedor %1: no se generó: %2").arg(r.vendedor, r.motivo);
    }
    return QString();
}
}  // namespace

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

    // Only what is in place counts as written: a folder left as it was is said so.
    long total = 0;
    QList<std::pair<QString, long>> enCarpetas;  // sellers that share a folder one after the other fill one pair
    bool faltan = false;
    for (const IntercambioEscritor::Resultado& r : *resultados) {
        if (r.estado != IntercambioEscritor::Estado::Escrito) {
            faltan = true;
            continue;
        }
        total += r.comprobantes;
        const QString carpeta = QDir::toNativeSeparators(r.carpeta);
        if (!enCarpetas.isEmpty() && enCarpetas.last().first == carpeta)
            enCarpetas.last().second += r.comprobantes;
        else
            enCarpetas.append({carpeta, r.comprobantes});
    }
    QStringList detalle;
    for (const auto& [carpeta, comprobantes] : std::as_const(enCarpetas))
        detalle.append(carpeta + QLatin1Char(' ') + QString::number(comprobantes));
    out << "generar: " << total << " comprobantes escritos";
    if (!detalle.isEmpty())
        out << " en " << detalle.size() << (detalle.size() == 1 ? " carpeta: " : " carpetas: ")
            << detalle.join(QStringLiteral(", "));
    out << '\n';
    for (const IntercambioEscritor::Resultado& r : *resultados)
        out << lineaVendedor(r) << '\n';
    out.flush();
    ComandosLote::cerrar();
    // A seller whose files were not written or not put in place is a run that did not do
    // all it was asked.
    return faltan ? 1 : ComandosLote::estadoFinal();
}
}  // namespace ComandoGenerar
