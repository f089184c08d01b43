#pragma once
// One record of the detail exchange file "DETALLE.TXT": one voucher line in 60 bytes of
// Windows-1252 text, fields left-aligned, blank-padded and cut, ending in CR LF. The
// type code and voucher number link the line to its record of "CLIENTES.TXT".
#include "CampoRegistro.h"
#include <QByteArray>
#include <QString>

namespace DetallePalm {
using Campo = CampoRegistro;
constexpr Campo Tc{0, 4};
constexpr Campo IdComprobante{4, 13};
constexpr Campo IdArticulo{17, 15};
constexpr Campo Descripcion{32, 20};
constexpr Campo Cantidad{52, 6};
constexpr Campo FinDeLinea{58, 2};
constexpr int Largo = 60;
// The fields follow one another and fill the record.
static_assert(IdComprobante.offset == Tc.offset + Tc.ancho && IdArticulo.offset == IdComprobante.offset + IdComprobante.ancho
              && Descripcion.offset == IdArticulo.offset + IdArticulo.ancho
              && Cantidad.offset == Descripcion.offset + Descripcion.ancho
              && FinDeLinea.offset == Cantidad.offset + Cantidad.ancho && Largo == FinDeLinea.offset + FinDeLinea.ancho
              && Tc.offset == 0);
}  // namespace DetallePalm

struct Def_DetallePalm {
    QString Tc;
    QString IdComprobante;
    QString IdArticulo;
    QString Descripcion;
    QString Cantidad;

    QByteArray bytes() const
    {
        QByteArray r(DetallePalm::Largo, Qt::Uninitialized);
        DetallePalm::Tc.escribirEn(r, Tc);
        DetallePalm::IdComprobante.escribirEn(r, IdComprobante);
        DetallePalm::IdArticulo.escribirEn(r, IdArticulo);
        DetallePalm::Descripcion.escribirEn(r, Descripcion);
        DetallePalm::Cantidad.escribirEn(r, Cantidad);
        DetallePalm::FinDeLinea.escribirEn(r, QStringLiteral("\r\n"));
        return r;
    }
};
