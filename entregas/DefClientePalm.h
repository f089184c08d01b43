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
        QByteArray r;
        r.reserve(ClientePalm::Largo);
        r += ClientePalm::Cuenta.escribir(Cuenta);
        r += ClientePalm::Nombre.escribir(Nombre);
        r += ClientePalm::Domicilio.escribir(Domicilio);
        r += ClientePalm::Localidad.escribir(Localidad);
        r += ClientePalm::Fecha.escribir(Fecha);
        r += ClientePalm::Tc.escribir(Tc);
        r += ClientePalm::IdComprobante.escribir(IdComprobante);
        r += ClientePalm::Bultos.escribir(Bultos);
        r += ClientePalm::Estado.escribir(Estado);
        r += ClientePalm::Clave.escribir(Clave);
        r += ClientePalm::Libre.escribir(Libre);
        r += ClientePalm::FechaEntrega.escribir(FechaEntrega);
        r += ClientePalm::HoraEntrega.escribir(HoraEntrega);
        r += "\r\n";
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
