/*
 * Implements the entregar command. It pairs the words left after the filter options into
 * type-and-number requests and runs the voucher query with a collector that ticks the requested
 * pending vouchers. It records their delivery through GrabacionEntregas and reports each voucher
 * that was missing, already delivered or not recorded. Usage errors return 2, and any such
 * shortfall turns a zero final status into 1.
 */
#include "ComandoEntregar.h"
#include "ComandosLote.h"
#include "ConsultaComprobantes.h"
#include "GrabacionEntregas.h"
#include "TratarErrorGrabacion.h"
#include "OpcionesFiltro.h"
#include <QPair>
#include <QTextStream>

namespace ComandoEntregar {
namespace {
const char* const kUso = "uso: ruvanto entregar TC NUMERO [TC NUMERO ...] [filtros] [@-parámetros]";
// Without a first date the window's query starts today; the vouchers named may be older.
const QString kPrimerDia = QStringLiteral("01/01/1900");
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    OpcionesFiltro opciones;
    QStringList resto;
    QString error;
    if (!opciones.leer(args, resto, error)) {
        err << "ruvanto entregar: " << error << '\n' << kUso << '\n' << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    QStringList parametros;
    QStringList palabras;
    for (const QString& p : std::as_const(resto))
        (p.startsWith(QLatin1Char('@')) ? parametros : palabras).append(p);
    // Words pair up in order: "FA 12 RE 7" gives two requests, while "FA 12 RE" is rejected as
    // odd.
    if (palabras.isEmpty() || palabras.size() % 2 != 0) {
        err << "ruvanto entregar: se espera un tipo y un número por comprobante\n" << kUso << Qt::endl;
        return 2;
    }
    QList<QPair<QString, QString>> pedidos;
    for (int i = 0; i < palabras.size(); i += 2)
        pedidos.append({palabras[i].trimmed(), palabras[i + 1].trimmed()});
    if (!opciones.campos.contains(QStringLiteral("Fecha_desde")))
        opciones.campos[QStringLiteral("Fecha_desde")] = kPrimerDia;

    FiltrosConsulta filtros;
    if (!ComandosLote::abrirConFiltros(parametros, opciones, QStringLiteral("entregar"), err, filtros))
        return 2;
    // The vouchers named are ticked among the pending ones the window would list.
    struct Pendientes : DestinoConsulta {
        const QList<QPair<QString, QString>>& pedidos;
        QList<bool> hallados;
        QList<GrabacionEntregas::Comprobante> tildados;
        // hallados runs parallel to pedidos, one flag per request, all starting false.
        explicit Pendientes(const QList<QPair<QString, QString>>& p) : pedidos(p), hallados(p.size(), false) {}
        void pendiente(const FilaComprobante& fila) override
        {
            const QString tc = fila.celdas.value(0).trimmed();
            const QString numero = fila.celdas.value(1).trimmed();
            bool tildado = false;
            // Every request is checked, so a row matching a request named twice flags both, yet
            // the row joins tildados once. The comparison ignores case, and both sides have their
            // spaces trimmed.
            for (int i = 0; i < pedidos.size(); ++i) {
                if (tc.compare(pedidos[i].first, Qt::CaseInsensitive) == 0
                    && numero.compare(pedidos[i].second, Qt::CaseInsensitive) == 0) {
                    hallados[i] = true;
                    tildado = true;
                }
            }
            if (tildado)
                tildados.append({tc, numero});
        }
        void entregado(const FilaComprobante&) override {}
        void totales(const TotalesConsulta&) override {}
    } pendientes(pedidos);
    ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), pendientes).ejecutar();

    bool faltan = false;
    for (int i = 0; i < pedidos.size(); ++i) {
        if (!pendientes.hallados[i]) {
            err << "ruvanto entregar: " << pedidos[i].first << ' ' << pedidos[i].second
                << " no está entre los comprobantes pendientes\n";
            faltan = true;
        }
    }
    GrabacionEntregas::Resultado r;
    // With nothing ticked, no recording is attempted and r stays default-constructed for the
    // report.
    if (!pendientes.tildados.isEmpty())
        r = GrabacionEntregas::GrabarEntregas(pendientes.tildados,
                                              [](const AppError& e) { return TratarErrorGrabacion(e, QString()); });
    // Dated since the list was read (an import that ran meanwhile): the handheld's date stays.
    for (const GrabacionEntregas::Omitido& o : std::as_const(r.yaEntregados)) {
        err << "ruvanto entregar: " << o.comprobante.tc << ' ' << o.comprobante.idComprobante
            << " ya estaba entregado (" << o.fechaEntrega << "): se dejó como estaba\n";
        faltan = true;
    }
    for (const GrabacionEntregas::Omitido& o : std::as_const(r.sinGrabar)) {
        err << "ruvanto entregar: " << o.comprobante.tc << ' ' << o.comprobante.idComprobante
            << " no se pudo registrar\n";
        faltan = true;
    }
    // The summary line is printed even when vouchers were missing or recording failed, so the
    // caller gets the count of dated vouchers whenever the session opened.
    out << "entregar: " << r.fechados << " comprobantes con fecha de entrega";
    if (!r.yaEntregados.isEmpty())
        out << ", " << r.yaEntregados.size() << " ya estaban entregados";
    if (r.error)
        out << " (la grabación falló)";
    out << '\n';
    out.flush();
    // err is flushed with out so the per-voucher messages are written before the session closes.
    err.flush();
    ComandosLote::cerrar();
    const int estado = ComandosLote::estadoFinal();
    // Final status 0 with one voucher already delivered gives 1; a nonzero final status is
    // returned as it is.
    return estado == 0 && faltan ? 1 : estado;
}
}  // namespace ComandoEntregar
