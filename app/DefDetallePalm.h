#pragma once
// One record of the detail exchange file "DETALLE.TXT": one voucher line in 60 bytes of
// Windows-1252 text, fields left-aligned, blank-padded and cut, ending in CR LF. The
// type code and voucher number link the line to its record of "CLIENTES.TXT".
#include "CodePage.h"
#include <QByteArray>
#include <QString>

namespace DetallePalm {
struct Campo {
    int offset;
    int ancho;
};
constexpr Campo Tc{0, 4};
constexpr Campo IdComprobante{4, 13};
constexpr Campo IdArticulo{17, 15};
constexpr Campo Descripcion{32, 20};
constexpr Campo Cantidad{52, 6};
constexpr Campo FinDeLinea{58, 2};
constexpr int Largo = 60;
}  // namespace DetallePalm

struct Def_DetallePalm {
    QString Tc;
    QString IdComprobante;
    QString IdArticulo;
    QString Descripcion;
    QString Cantidad;

    QByteArray bytes() const
    {
        QByteArray r;
        r.reserve(DetallePalm::Largo);
        r += CodePage::field(Tc, DetallePalm::Tc.ancho);
        r += CodePage::field(IdComprobante, DetallePalm::IdComprobante.ancho);
        r += CodePage::field(IdArticulo, DetallePalm::IdArticulo.ancho);
        r += CodePage::field(Descripcion, DetallePalm::Descripcion.ancho);
        r += CodePage::field(Cantidad, DetallePalm::Cantidad.ancho);
        r += "\r\n";
        return r;
    }
};
