/*
 * Prints the pending deliveries report from the window's or a command's entries. resumir runs the
 * voucher query into a ResumenPendientes. Imprimir builds the engine's selection formula and
 * parameter texts. Only once that summary and its table exist does it install the summary as the
 * report's cover and run the report.
 */
#include "ReportePendientes.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "MotorReportes.h"
#include "PaginaResumen.h"
#include "ResumenPendientes.h"
#include "Utiles.h"
#include <optional>

namespace {
// The pending vouchers the report selects (dates, sellers, types), per seller, or nothing
// when the query did not reach its end. The query needs a first date: without one, every date.
std::optional<ResumenPendientes> resumir(const EntradasReporte& e, const QDate& hoy)
{
    FiltrosConsulta f;
    // Without a first date the query starts at 01/01/1900, while the report's own date filter
    // below keeps e.fechaDesde as given, empty.
    f.fechaDesde = e.fechaDesde.isEmpty() ? QStringLiteral("01/01/1900") : e.fechaDesde;
    f.fechaHasta = e.fechaHasta;
    f.vendedorDesde = Utiles::FormatoCodigo(e.vendedorDesde, 4);
    f.vendedorHasta = Utiles::FormatoCodigo(e.vendedorHasta, 4);
    f.tipos = e.tiposConsulta;
    ResumenPendientes resumen(hoy);
    // Rows go straight into resumen. A query that does not reach its end yields nothing rather
    // than a partial summary.
    if (!ConsultaComprobantes(f, e.tabla, resumen).ejecutar())
        return std::nullopt;
    return resumen;
}
}  // namespace

namespace ReportePendientes {
bool Imprimir(const EntradasReporte& e)
{
    QList<ReporteFiltro> filtros(2);
    filtros[1].campo = QStringLiteral("{") + e.tabla + QStringLiteral(".Fecha") + QStringLiteral("}");
    filtros[1].desde = e.fechaDesde;
    filtros[1].hasta = e.fechaHasta;
    filtros[1].tipo = ReporteFiltro::TipoFecha;
    filtros.resize(3);
    filtros[2].campo = QStringLiteral("{") + e.tabla + QStringLiteral(".IdVendedor") + QStringLiteral("}");
    filtros[2].desde = e.vendedorDesde;
    filtros[2].hasta = e.vendedorHasta;
    filtros[2].tipo = ReporteFiltro::TipoTexto;

    MotorReportes& motor = MotorReportes::instance();
    motor.setConexion(DB_Dll::instance().gCnn.get());
    QString seleccion;
    motor.ArmarFormula(filtros, seleccion);
    const QString tipos = e.tipos.trimmed();
    if (!tipos.isEmpty()) {
        // The type condition is joined with "and" only when ArmarFormula left a selection. With
        // none, and tipos "('FA,RE')", the selection becomes " ({V_MV_Cpte.TC} in ('FA,RE'))".
        seleccion += (seleccion.trimmed().isEmpty() ? QStringLiteral(" ({V_MV_Cpte.TC} in ")
                                                    : QStringLiteral(" and ({V_MV_Cpte.TC} in "))
            + tipos + QStringLiteral(")");
    }

    const QString empresa = QStringLiteral("NombreEmpresa = '") + ModGlobal::Cfg(QStringLiteral("NOMBRE")) + QStringLiteral("'");
    const QString ordenado = QStringLiteral("Ordenado = ' Fecha: ") + e.fechaDesde + QStringLiteral("-") + e.fechaHasta
        + QStringLiteral("  '");
    const QString titulo = QStringLiteral("TituloParametro = '") + e.titulo + QStringLiteral("'");

    motor.OpcionesReporte({QString(), QString(), QString(), QString()}, 5);
    const QStringList orden{QStringLiteral("+ ") + filtros[1].campo};
    motor.IndicadorReporte(true);
    // One date serves both the query's waiting bands and the page's heading, so both count to the
    // same day.
    const QDate hoy = ModGlobal::ahora().date();
    const std::optional<ResumenPendientes> resumen = resumir(e, hoy);
    if (!resumen)
        return false;
    const QList<QStringList> tabla = PaginaResumen::tabla(*resumen);
    motor.setPortada([&](QPainter& p, const QRectF& area) { PaginaResumen::dibujar(p, area, *resumen, tabla, hoy); });
    // Its destructor clears the cover on every way out of this scope, a thrown failure included.
    // The engine is therefore never left holding a painter that refers to resumen, tabla and hoy
    // after they are gone.
    struct SinPortada {
        ~SinPortada() { MotorReportes::instance().setPortada({}); }
    } sinPortada;
    motor.EjecutarReporte(QStringLiteral("QUVA_01"), orden, seleccion, ModGlobal::gCadenaDSN, empresa, ordenado,
                          titulo, QString(), QString(), QString(), QString(), QString());
    motor.ValorReporte(50);
    return true;
}
}  // namespace ReportePendientes
