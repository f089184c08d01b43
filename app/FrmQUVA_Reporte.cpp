// The pending deliveries report: the window's filters as the report takes them.
#include "Controles.h"
#include "FiltrosConsulta.h"
#include "FrmQUVA.h"
#include "Prompts.h"
#include "ReportePendientes.h"
#include <QLineEdit>

void FrmQUVA::Imprimir()
{
    auto texto = [this](const char* dataField) {
        const int i = Controles::IndiceCampo(QString::fromLatin1(dataField), txtfields);
        if (i < 0)
            throw AppError(ErrNum::ItemNotFound, QStringLiteral("No existe el campo ") + QString::fromLatin1(dataField),
                           objectName());
        return txtfields[i]->text().trimmed();
    };
    EntradasReporte e;
    e.tabla = TablaActiva;
    e.fechaDesde = texto("Fecha_Desde");
    e.fechaHasta = texto("Fecha_Hasta");
    // A date that is none would select the wrong vouchers without a word, as in the query.
    FiltrosConsulta fechas;
    fechas.fechaDesde = e.fechaDesde;
    fechas.fechaHasta = e.fechaHasta;
    if (const QString error = fechas.errorFechas(); !error.isEmpty()) {
        Prompts::MsgBox(error, Vb::OKOnly + Vb::Exclamation, QStringLiteral("Atención"));
        return;
    }
    e.vendedorDesde = texto("VENDEDOR_DESDE");
    e.vendedorHasta = texto("VENDEDOR_HASTA");
    e.tipos = FComprobantes(true);
    e.tiposConsulta = FComprobantes(false);
    e.titulo = TxtTitulo->text();
    ReportePendientes::Imprimir(e);
}
