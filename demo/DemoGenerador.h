#pragma once
// The seeded part of the demo data: sellers, articles, customers and the vouchers
// with their lines. Every value comes from one DemoRandom sequence, drawn in a
// fixed order, so the same options give the same rows.
#include "DemoOpciones.h"
#include "DemoRandom.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>

class DemoGenerador {
public:
    DemoGenerador(const QSqlDatabase& db, const DemoOpciones& opciones, CodificadorClave codificador);

    void cargarVendedores();
    void cargarArticulos();
    void cargarClientes();
    void cargarComprobantes();

    int clientes() const { return m_cantidadClientes; }
    int pendientes() const { return m_pendientes; }
    long lineas() const { return m_lineas; }

private:
    struct Cliente {
        QString codigo, nombre, domicilio, localidad, vendedor;
    };
    struct Articulo {
        QString codigo, descripcion;
        double precio, peso, volumen;
    };

    QString nombrePersona();
    QString razonSocial();
    QString domicilio();
    QString telefono();
    QString claveCliente();
    QString tipoComprobante();

    QSqlDatabase m_db;
    DemoOpciones m_opciones;
    CodificadorClave m_codificador;
    DemoRandom m_azar;
    int m_cantidadClientes = 0;
    QList<Cliente> m_clientes;    // those open: closed accounts get no new vouchers
    QList<Articulo> m_articulos;  // those on sale: suspended ones are not sold
    int m_pendientes = 0;
    long m_lineas = 0;
};
