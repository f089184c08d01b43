#include "ConsultarTablaCampo.h"
#include "DescripcionTabla.h"
#include "FrmQUVA.h"
#include "Lib_ClsCons3.h"
#include "ProgramFolder.h"
#include "Utiles.h"
#include <QLineEdit>

namespace {
// One lookup through the query definitions of the table, returning the column given.
QString consultar(const QString& tabla, const QString& devuelto)
{
    Lib_ClsCons3& consulta = Lib_ClsCons3::instance();
    consulta.CampoDevuelto = devuelto;
    QString campoBusqueda, where;
    consulta.ConsultaSearch(tabla, nullptr, QString(), campoBusqueda, where, QString(), false, QString());
    return consulta.ValorDevuelto.toString();
}
}  // namespace

QString ConsultarTablaCampo(FrmQUVA& ventana, const QString& tag)
{
    Lib_ClsCons3& consulta = Lib_ClsCons3::instance();
    consulta.gUsarMascarasConsultas = true;
    consulta.gRutaMascaraConsultas = Utiles::AgregarSeparador(ProgramFolder::path()) + QStringLiteral("CONSULTAS.BXD");

    // The seller and the customer fields carry the same tag, the sellers' view; their
    // data-field names tell them apart.
    const QString campo = ventana.txtfields.value(ventana.CampoActual)
                              ? ventana.txtfields[ventana.CampoActual]->property("DataField").toString()
                              : QString();
    if (tag.compare(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive) == 0
        || campo.startsWith(QLatin1String("Cliente"), Qt::CaseInsensitive))
        return consultar(QStringLiteral("VT_CLIENTES"), QStringLiteral("CODIGO"));
    if (campo.startsWith(QLatin1String("Vendedor"), Qt::CaseInsensitive))
        return consultar(QStringLiteral("V_TA_VENDEDORES"), QStringLiteral("IDVENDEDOR"));

    QString descripcion, codigo, tercera;
    DescripcionTabla(tag, descripcion, codigo, tercera, true, QString());
    return codigo;
}
