#pragma once
// One record of the customers exchange file "CLIENTES.TXT" and of the results file the
// handheld leaves beside it: 171 bytes of Windows-1252 text, each field left-aligned,
// blank-padded and cut at its width, the last two bytes a carriage return and line feed.
#include "CampoRegistro.h"
#include <QByteArray>
#include <QString>

namespace ClientePalm {
using Campo = CampoRegistro;
constexpr Campo Cuenta{0, 15};
constexpr Campo Nombre{15, 15};
constexpr Campo Domicilio{30, 30};
constexpr Campo Localidad{60, 30};
constexpr Campo Fecha{90, 10};
constexpr Campo Tc{100, 4};
constexpr Campo IdComprobante{104, 13};
constexpr Campo Bultos{117, 6};
constexpr Campo Estado{123, 1};
constexpr Campo Clave{124, 15};
constexpr Campo Libre{139, 15};
constexpr Campo FechaEntrega{154, 10};
constexpr Campo HoraEntrega{164, 5};
constexpr Campo FinDeLinea{169, 2};
constexpr int Largo = 171;
// The fields follow one another and fill the record.
static_assert(Cuenta.offset == 0 && Nombre.offset == Cuenta.offset + Cuenta.ancho
              && Domicilio.offset == Nombre.offset + Nombre.ancho && Localidad.offset == Domicilio.offset + Domicilio.ancho
              && Fecha.offset == Localidad.offset + Localidad.ancho && Tc.offset == Fecha.offset + Fecha.ancho
              && IdComprobante.offset == Tc.offset + Tc.ancho && Bultos.offset == IdComprobante.offset + IdComprobante.ancho
              && Estado.offset == Bultos.offset + Bultos.ancho && Clave.offset == Estado.offset + Estado.ancho
              && Libre.offset == Clave.offset + Clave.ancho && FechaEntrega.offset == Libre.offset + Libre.ancho
              && HoraEntrega.offset == FechaEntrega.offset + FechaEntrega.ancho
              && FinDeLinea.offset == HoraEntrega.offset + HoraEntrega.ancho
              && Largo == FinDeLinea.offset + FinDeLinea.ancho);
}  // namespace ClientePalm

struct Def_ClientePalm {
    QString Cuenta;
    QString Nombre;
    QString Domicilio;
    QString Localidad;
    QString Fecha;
    QString Tc;
    QString IdComprobante;
    QString Bultos;
    QString Estado;
    QString Clave;
    QString Libre;
    QString FechaEntrega;
    QString HoraEntrega;

    // The record's 171 bytes: every field brought to its width, then CR LF.
    QByteArray bytes() const
    {
        QByteArray r(ClientePalm::Largo, Qt::Uninitialized);
        ClientePalm::Cuenta.escribirEn(r, Cuenta);
        ClientePalm::Nombre.escribirEn(r, Nombre);
        ClientePalm::Domicilio.escribirEn(r, Domicilio);
        ClientePalm::Localidad.escribirEn(r, Localidad);
        ClientePalm::Fecha.escribirEn(r, Fecha);
        ClientePalm::Tc.escribirEn(r, Tc);
        ClientePalm::IdComprobante.escribirEn(r, IdComprobante);
        ClientePalm::Bultos.escribirEn(r, Bultos);
        ClientePalm::Estado.escribirEn(r, Estado);
        ClientePalm::Clave.escribirEn(r, Clave);
        ClientePalm::Libre.escribirEn(r, Libre);
        ClientePalm::FechaEntrega.escribirEn(r, FechaEntrega);
        ClientePalm::HoraEntrega.escribirEn(r, HoraEntrega);
        ClientePalm::FinDeLinea.escribirEn(r, QStringLiteral("\r\n"));
        return r;
    }

    // The fields of a record as stored, untrimmed; missing bytes read as NUL characters.
    static Def_ClientePalm desde(const QByteArray& registro)
    {
        QByteArray r = registro.left(ClientePalm::Largo);
        r.append(QByteArray(ClientePalm::Largo - r.size(), '\0'));
        Def_ClientePalm d;
        d.Cuenta = ClientePalm::Cuenta.leer(r);
        d.Nombre = ClientePalm::Nombre.leer(r);
        d.Domicilio = ClientePalm::Domicilio.leer(r);
        d.Localidad = ClientePalm::Localidad.leer(r);
        d.Fecha = ClientePalm::Fecha.leer(r);
        d.Tc = ClientePalm::Tc.leer(r);
        d.IdComprobante = ClientePalm::IdComprobante.leer(r);
        d.Bultos = ClientePalm::Bultos.leer(r);
        d.Estado = ClientePalm::Estado.leer(r);
        d.Clave = ClientePalm::Clave.leer(r);
        d.Libre = ClientePalm::Libre.leer(r);
        d.FechaEntrega = ClientePalm::FechaEntrega.leer(r);
        d.HoraEntrega = ClientePalm::HoraEntrega.leer(r);
        return d;
    }
};
