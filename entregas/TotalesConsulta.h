#pragma once
// The totals of the pending vouchers of one query run. Each value is read as an amount
// of four decimals and added exactly in that form, so a long run does not drift; a value
// or a total too large to keep is an overflow error (the run's error dialog), not a
// wrapped number.
#include "SumaFija.h"
#include <QString>
#include <QStringList>

class Recordset;

class TotalesConsulta {
public:
    // One pending voucher: one more voucher, and its Kg, BL, M3 and Importe.
    void agregar(Recordset& rs);
    // The packages of a voucher counted from its lines.
    void agregarBultosLineas(long bultos);
    // The packages total becomes the one counted from the lines (used when the
    // setting "UNIDADDEMEDIDA_BL" is empty).
    void usarBultosDeLineas();

    double comprobantes() const { return m_comprobantes; }
    double kilos() const { return m_kilos.valor(); }
    double bultos() const { return m_bultos.valor(); }
    double m3() const { return m_m3.valor(); }
    double importe() const { return m_importe.valor(); }
    double bultosLineas() const { return static_cast<double>(m_bultosLineas); }

    // The label texts: the bare number for all but the amount, which is formatted
    // with the configured decimals.
    QString textoComprobantes() const;
    QString textoKilos() const;
    QString textoBultos() const;
    QString textoM3() const;
    QString textoImporte() const;
    // The five texts in the order of their captions: vouchers, packages, kilograms,
    // cubic metres, amount.
    QStringList textos() const;

private:
    long long m_comprobantes = 0;
    SumaFija m_kilos;
    SumaFija m_bultos;
    SumaFija m_m3;
    SumaFija m_importe;
    long long m_bultosLineas = 0;  // whole packages
};
