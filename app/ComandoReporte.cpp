/*
 * Runs the `reporte` command: leerPropias takes out --pdf and --titulo, and OpcionesFiltro reads
 * the remaining words as filter values and @-parameters. abrirConFiltros opens the run and builds
 * the query filters and the chosen voucher types. The inputs are then filled and the
 * pending-deliveries report is printed through the shared MotorReportes, pointed at the PDF path
 * for this one call. Status is 2 for usage, filter or connection failures, 1 when nothing was
 * written, else estadoFinal.
 */
#include "ComandoReporte.h"
#include "ComandosLote.h"
#include "EventoProtegido.h"
#include "FiltrosConsulta.h"
#include "MotorReportes.h"
#include "OpcionesFiltro.h"
#include "Prompts.h"
#include "ReportePendientes.h"
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace ComandoReporte {
namespace {
// Takes out the options only this command has; the rest are the shared filters.
bool leerPropias(const QStringList& args, QString& pdf, std::optional<QString>& titulo, QStringList& resto,
                 QString& error)
{
    // A repeated option keeps its last value. Example: "--titulo T --pdf a.pdf X" gives titulo T,
    // pdf a.pdf and resto [X].
    for (int i = 0; i < args.size(); ++i) {
        const QString& palabra = args[i];
        if (palabra != QLatin1String("--pdf") && palabra != QLatin1String("--titulo")) {
            resto.append(palabra);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("falta el valor de ") + palabra;
            return false;
        }
        if (palabra == QLatin1String("--pdf"))
            pdf = args[++i];
        else
            titulo = args[++i];
    }
    // A path of blanks only counts as missing.
    if (pdf.trimmed().isEmpty()) {
        error = QStringLiteral("falta --pdf ARCHIVO");
        return false;
    }
    return true;
}
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString pdf;
    std::optional<QString> titulo;
    QStringList filtros;
    OpcionesFiltro opciones;
    QStringList parametros;
    QString error;
    if (!leerPropias(args, pdf, titulo, filtros, error) || !opciones.leer(filtros, parametros, error)) {
        err << "ruvanto reporte: " << error << '\n'
            << "uso: ruvanto reporte --pdf ARCHIVO [--titulo TEXTO] [filtros] [@-parámetros]\n"
            << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    FiltrosConsulta consulta;
    QStringList elegidas;
    if (!ComandosLote::abrirConFiltros(parametros, opciones, QStringLiteral("reporte"), err, consulta, &elegidas))
        return 2;
    EntradasReporte e;
    e.tabla = QStringLiteral("V_MV_CPTE");
    e.fechaDesde = opciones.valor(QStringLiteral("FECHA_DESDE"));
    e.fechaHasta = opciones.valor(QStringLiteral("FECHA_HASTA"));
    e.vendedorDesde = opciones.valor(QStringLiteral("VENDEDOR_DESDE"));
    e.vendedorHasta = opciones.valor(QStringLiteral("VENDEDOR_HASTA"));
    e.tipos = FiltrosConsulta::FComprobantes(elegidas, true);
    e.tiposConsulta = consulta.tipos;
    // Without --titulo the default title is used; "--titulo" followed by an empty word sets an
    // empty title.
    e.titulo = titulo.value_or(ReportePendientes::TituloPredeterminado());

    // A failure takes the same way as the toolbar's command in the window: the error
    // dialog, printed in batch.
    const QString destino = QFileInfo(pdf).absoluteFilePath();
    // The path was made absolute so that the engine's recorded PDF can be compared with it at the
    // summary.
    MotorReportes& motor = MotorReportes::instance();
    motor.setDestinoPdf(destino);
    bool hecho = false;
    EventoProtegido::ejecutar(QStringLiteral("UtilBrix1_Comando"), [&] { hecho = ReportePendientes::Imprimir(e); });
    // The engine is a shared instance; clearing the destination keeps later reports from going to
    // this file.
    motor.setDestinoPdf(QString());
    if (!hecho) {
        err << "ruvanto reporte: no se escribe el reporte" << Qt::endl;
        ComandosLote::cerrar();
        return 1;
    }

    const MotorReportes::Resultado r = motor.ultimoReporte();
    // The summary is printed only when no error dialog was shown and the last report went to this
    // very file; otherwise nothing goes to stdout.
    if (!Prompts::errorShown() && r.pdf == destino)
        out << "Reporte " << r.reporte << ": " << r.filas << " comprobantes, " << r.paginas
            << (r.paginas == 1 ? " página -> " : " páginas -> ") << QDir::toNativeSeparators(destino) << '\n';
    out.flush();
    ComandosLote::cerrar();
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoReporte
