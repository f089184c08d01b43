#pragma once
// The words the demo data is made of: people, streets, towns, shops and the
// catalogue of a food and drinks distributor.
#include <QList>
#include <QString>
#include <QStringList>

namespace DemoTextos {

const QStringList& nombres();
const QStringList& apellidos();
const QStringList& calles();
const QStringList& localidades();
const QStringList& rubros();     // kinds of shop: "Almacén", "Kiosco" ...
const QStringList& marcas();

struct Familia {
    QString codigo;  // its length gives the level: 01, 0101, 010101
    QString descripcion;
};
const QList<Familia>& familias();

struct Producto {
    QString familia;  // code of a family of familias()
    QString nombre;
    double peso;      // kilograms of one package
    double volumen;   // cubic metres of one package
    double precio;    // list price of one package
};
const QList<Producto>& productos();

}  // namespace DemoTextos
