#pragma once
// One record of the customers exchange file "CLIENTES.TXT" and of the results file the
// handheld leaves beside it: 171 bytes of Windows-1252 text, each field left-aligned,
// blank-padded and cut at its width, the last two bytes a carriage return and line feed.
#include "CodePage.h"
#include <QByteArray>
#include <QString>

namespace ClientePalm {
struct Campo {
    int offset;
    int ancho;
};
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
        r += CodePage::field(Cuenta, ClientePalm::Cuenta.ancho);
        r += CodePage::field(Nombre, ClientePalm::Nombre.ancho);
        r += CodePage::field(Domicilio, ClientePalm::Domicilio.ancho);
        r += CodePage::field(Localidad, ClientePalm::Localidad.ancho);
        r += CodePage::field(Fecha, ClientePalm::Fecha.ancho);
        r += CodePage::field(Tc, ClientePalm::Tc.ancho);
        r += CodePage::field(IdComprobante, ClientePalm::IdComprobante.ancho);
        r += CodePage::field(Bultos, ClientePalm::Bultos.ancho);
        r += CodePage::field(Estado, ClientePalm::Estado.ancho);
        r += CodePage::field(Clave, ClientePalm::Clave.ancho);
        r += CodePage::field(Libre, ClientePalm::Libre.ancho);
        r += CodePage::field(FechaEntrega, ClientePalm::FechaEntrega.ancho);
        r += CodePage::field(HoraEntrega, ClientePalm::HoraEntrega.ancho);
        r += "\r\n";
        return r;
    }

    // The fields of a record as stored, untrimmed; missing bytes read as NUL characters.
    static Def_ClientePalm desde(const QByteArray& registro)
    {
        QByteArray r = registro.left(ClientePalm::Largo);
        r.append(QByteArray(ClientePalm::Largo - r.size(), '\0'));
        const auto leer = [&r](ClientePalm::Campo c) { return CodePage::fromAnsi(r.mid(c.offset, c.ancho)); };
        Def_ClientePalm d;
        d.Cuenta = leer(ClientePalm::Cuenta);
        d.Nombre = leer(ClientePalm::Nombre);
        d.Domicilio = leer(ClientePalm::Domicilio);
        d.Localidad = leer(ClientePalm::Localidad);
        d.Fecha = leer(ClientePalm::Fecha);
        d.Tc = leer(ClientePalm::Tc);
        d.IdComprobante = leer(ClientePalm::IdComprobante);
        d.Bultos = leer(ClientePalm::Bultos);
        d.Estado = leer(ClientePalm::Estado);
        d.Clave = leer(ClientePalm::Clave);
        d.Libre = leer(ClientePalm::Libre);
        d.FechaEntrega = leer(ClientePalm::FechaEntrega);
        d.HoraEntrega = leer(ClientePalm::HoraEntrega);
        return d;
    }
};
