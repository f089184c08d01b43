/*
 * Keeps the totals of one query run. agregar reads Kg, BL, M3 and Importe of the current row into
 * SumaFija sums. Separately, agregarBultosLineas keeps a whole count of packages from the lines,
 * which usarBultosDeLineas can make the packages total. The text methods format the values for
 * labels, and textos gives them in caption order.
 */
#include "TotalesConsulta.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Utiles.h"
#include "VbText.h"

namespace {
const QString Rutina = QStringLiteral("Cargar Clientes");

// The total with the field's value of the current row added.
SumaFija mas(SumaFija total, Recordset& rs, const QString& campo)
{
    // A null field goes through SinNuloTexto before ValorNumerico. Every overflow is reported
    // under the routine "Cargar Clientes".
    total.agregar(Utiles::ValorNumerico(Utiles::SinNuloTexto(rs.value(campo))), Rutina);
    return total;
}
}  // namespace

void TotalesConsulta::agregar(Recordset& rs)
{
    // Every sum is worked out before any is kept, so a failing field leaves the totals as they were.
    const SumaFija kilos = mas(m_kilos, rs, QStringLiteral("Kg"));
    const SumaFija bultos = mas(m_bultos, rs, QStringLiteral("BL"));
    const SumaFija m3 = mas(m_m3, rs, QStringLiteral("M3"));
    const SumaFija importe = mas(m_importe, rs, QStringLiteral("Importe"));
    // The voucher is counted only after all four sums have succeeded.
    ++m_comprobantes;
    m_kilos = kilos;
    m_bultos = bultos;
    m_m3 = m3;
    m_importe = importe;
}

void TotalesConsulta::agregarBultosLineas(long bultos)
{
    m_bultosLineas += bultos;
}

void TotalesConsulta::usarBultosDeLineas()
{
    // A fresh sum replaces the BL total instead of adding to it, so calling this twice gives the
    // same result.
    SumaFija bultos;
    bultos.agregar(static_cast<double>(m_bultosLineas), Rutina);
    m_bultos = bultos;
}

QString TotalesConsulta::textoComprobantes() const { return VbText::number(comprobantes()); }
QString TotalesConsulta::textoKilos() const { return VbText::number(kilos()); }
QString TotalesConsulta::textoBultos() const { return VbText::number(bultos()); }
QString TotalesConsulta::textoM3() const { return VbText::number(m3()); }

QString TotalesConsulta::textoImporte() const
{
    // Only the amount goes through ModGlobal::FormatoNumero; the other texts are the bare
    // VbText::number.
    return ModGlobal::FormatoNumero(VbText::number(importe()), -1).toString();
}

QStringList TotalesConsulta::textos() const
{
    return {textoComprobantes(), textoBultos(), textoKilos(), textoM3(), textoImporte()};
}
