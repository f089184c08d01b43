// The pending deliveries report: the window's filters as the report engine takes them.
#include "Controles.h"
#include "DB_Dll.h"
#include "FrmQUVA.h"
#include "ModGlobal.h"
#include "MotorReportes.h"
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

    QList<ReporteFiltro> filtros(2);
    filtros[1].campo = QStringLiteral("{") + TablaActiva + QStringLiteral(".Fecha") + QStringLiteral("}");
    filtros[1].desde = texto("Fecha_Desde");
    filtros[1].hasta = texto("Fecha_Hasta");
    filtros[1].tipo = ReporteFiltro::TipoFecha;
    filtros.resize(3);
    filtros[2].campo = QStringLiteral("{") + TablaActiva + QStringLiteral(".IdVendedor") + QStringLiteral("}");
    filtros[2].desde = texto("VENDEDOR_DESDE");
    filtros[2].hasta = texto("VENDEDOR_HASTA");
    filtros[2].tipo = ReporteFiltro::TipoTexto;

    MotorReportes& motor = MotorReportes::instance();
    motor.setConexion(DB_Dll::instance().gCnn.get());
    QString seleccion;
    motor.ArmarFormula(filtros, seleccion);
    const QString tipos = FComprobantes(true).trimmed();
    if (!tipos.isEmpty()) {
        seleccion += (seleccion.trimmed().isEmpty() ? QStringLiteral(" ({V_MV_Cpte.TC} in ")
                                                    : QStringLiteral(" and ({V_MV_Cpte.TC} in "))
            + tipos + QStringLiteral(")");
    }

    const QString empresa = QStringLiteral("NombreEmpresa = '") + ModGlobal::Cfg(QStringLiteral("NOMBRE")) + QStringLiteral("'");
    const QString ordenado = QStringLiteral("Ordenado = ' Fecha: ") + texto("Fecha_Desde") + QStringLiteral("-")
        + texto("Fecha_Hasta") + QStringLiteral("  '");
    const QString titulo = QStringLiteral("TituloParametro = '") + TxtTitulo->text() + QStringLiteral("'");

    motor.OpcionesReporte({QString(), QString(), QString(), QString()}, 5);
    const QStringList orden{QStringLiteral("+ ") + filtros[1].campo};
    motor.IndicadorReporte(true);
    motor.EjecutarReporte(QStringLiteral("QUVA_01"), orden, seleccion, ModGlobal::gCadenaDSN, empresa, ordenado,
                          titulo, QString(), QString(), QString(), QString(), QString());
    motor.ValorReporte(50);
}
