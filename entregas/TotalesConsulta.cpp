#include "TotalesConsulta.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Utiles.h"
#include "VbText.h"
#include <cmath>

long long TotalesConsulta::fijo(Recordset& rs, const QString& campo)
{
    return std::llround(Utiles::ValorNumerico(Utiles::SinNuloTexto(rs.value(campo))) * Escala);
}

void TotalesConsulta::agregar(Recordset& rs)
{
    // Read every value before adding any, so a failing field leaves the totals as they were.
    const long long kg = fijo(rs, QStringLiteral("Kg"));
    const long long bl = fijo(rs, QStringLiteral("BL"));
    const long long m3 = fijo(rs, QStringLiteral("M3"));
    const long long importe = fijo(rs, QStringLiteral("Importe"));
    ++m_comprobantes;
    m_kilos += kg;
    m_bultos += bl;
    m_m3 += m3;
    m_importe += importe;
}

void TotalesConsulta::agregarBultosLineas(long bultos)
{
    m_bultosLineas += bultos;
}

void TotalesConsulta::usarBultosDeLineas()
{
    m_bultos = m_bultosLineas * static_cast<long long>(Escala);
}

QString TotalesConsulta::textoComprobantes() const { return VbText::number(comprobantes()); }
QString TotalesConsulta::textoKilos() const { return VbText::number(kilos()); }
QString TotalesConsulta::textoBultos() const { return VbText::number(bultos()); }
QString TotalesConsulta::textoM3() const { return VbText::number(m3()); }

QString TotalesConsulta::textoImporte() const
{
    return ModGlobal::FormatoNumero(VbText::number(importe()), -1).toString();
}

QStringList TotalesConsulta::textos() const
{
    return {textoComprobantes(), textoBultos(), textoKilos(), textoM3(), textoImporte()};
}
