/*
 * Holds the fixed word lists and the product catalogue the demo data is built from. Each is a
 * function-local static, built on the first call and returned by const reference, so every caller
 * shares one copy that lives until the program ends. The family codes form a tree by prefix, and
 * each product refers to its family by code.
 */
#include "DemoTextos.h"

namespace DemoTextos {

const QStringList& nombres()
{
    // 36 first names. Choosing one by index needs an index below size(); the list never changes
    // after it is built.
    static const QStringList list = {
        QStringLiteral("José"), QStringLiteral("María"), QStringLiteral("Juan"), QStringLiteral("Ana"),
        QStringLiteral("Carlos"), QStringLiteral("Laura"), QStringLiteral("Luis"), QStringLiteral("Marta"),
        QStringLiteral("Jorge"), QStringLiteral("Silvia"), QStringLiteral("Miguel"), QStringLiteral("Graciela"),
        QStringLiteral("Roberto"), QStringLiteral("Patricia"), QStringLiteral("Héctor"), QStringLiteral("Claudia"),
        QStringLiteral("Ricardo"), QStringLiteral("Susana"), QStringLiteral("Daniel"), QStringLiteral("Beatriz"),
        QStringLiteral("Alberto"), QStringLiteral("Norma"), QStringLiteral("Raúl"), QStringLiteral("Mónica"),
        QStringLiteral("Sergio"), QStringLiteral("Liliana"), QStringLiteral("Oscar"), QStringLiteral("Andrea"),
        QStringLiteral("Pablo"), QStringLiteral("Verónica"), QStringLiteral("Diego"), QStringLiteral("Lucía"),
        QStringLiteral("Martín"), QStringLiteral("Sofía"), QStringLiteral("Ramón"), QStringLiteral("Inés"),
    };
    return list;
}

const QStringList& apellidos()
{
    // 40 surnames; paired with the 36 first names they give 1440 different full names.
    static const QStringList list = {
        QStringLiteral("González"), QStringLiteral("Rodríguez"), QStringLiteral("Gómez"), QStringLiteral("Fernández"),
        QStringLiteral("López"), QStringLiteral("Díaz"), QStringLiteral("Martínez"), QStringLiteral("Pérez"),
        QStringLiteral("García"), QStringLiteral("Sánchez"), QStringLiteral("Romero"), QStringLiteral("Sosa"),
        QStringLiteral("Álvarez"), QStringLiteral("Torres"), QStringLiteral("Ruiz"), QStringLiteral("Ramírez"),
        QStringLiteral("Flores"), QStringLiteral("Acosta"), QStringLiteral("Benítez"), QStringLiteral("Medina"),
        QStringLiteral("Suárez"), QStringLiteral("Herrera"), QStringLiteral("Aguirre"), QStringLiteral("Pereyra"),
        QStringLiteral("Gutiérrez"), QStringLiteral("Giménez"), QStringLiteral("Molina"), QStringLiteral("Silva"),
        QStringLiteral("Castro"), QStringLiteral("Rojas"), QStringLiteral("Ortiz"), QStringLiteral("Núñez"),
        QStringLiteral("Luna"), QStringLiteral("Juárez"), QStringLiteral("Cabrera"), QStringLiteral("Ríos"),
        QStringLiteral("Ferreyra"), QStringLiteral("Godoy"), QStringLiteral("Morales"), QStringLiteral("Domínguez"),
    };
    return list;
}

const QStringList& calles()
{
    // 24 streets. Some include "Av." in the text itself, so the prefix is part of the name and
    // needs no separate handling.
    static const QStringList list = {
        QStringLiteral("San Martín"), QStringLiteral("Belgrano"), QStringLiteral("Rivadavia"),
        QStringLiteral("Mitre"), QStringLiteral("Sarmiento"), QStringLiteral("Moreno"),
        QStringLiteral("25 de Mayo"), QStringLiteral("9 de Julio"), QStringLiteral("Urquiza"),
        QStringLiteral("Av. Independencia"), QStringLiteral("Av. Libertad"), QStringLiteral("Pellegrini"),
        QStringLiteral("Lavalle"), QStringLiteral("Tucumán"), QStringLiteral("Córdoba"),
        QStringLiteral("Entre Ríos"), QStringLiteral("Alem"), QStringLiteral("Güemes"),
        QStringLiteral("Las Heras"), QStringLiteral("Colón"), QStringLiteral("Maipú"),
        QStringLiteral("Alsina"), QStringLiteral("Saavedra"), QStringLiteral("Av. de Mayo"),
    };
    return list;
}

const QStringList& localidades()
{
    // 18 towns.
    static const QStringList list = {
        QStringLiteral("Rosario"), QStringLiteral("Santa Fe"), QStringLiteral("Paraná"),
        QStringLiteral("Rafaela"), QStringLiteral("Venado Tuerto"), QStringLiteral("Villa Constitución"),
        QStringLiteral("San Lorenzo"), QStringLiteral("Casilda"), QStringLiteral("Esperanza"),
        QStringLiteral("Reconquista"), QStringLiteral("Cañada de Gómez"), QStringLiteral("Funes"),
        QStringLiteral("Villa Gobernador Gálvez"), QStringLiteral("Pergamino"), QStringLiteral("San Nicolás"),
        QStringLiteral("Gualeguaychú"), QStringLiteral("Concepción del Uruguay"), QStringLiteral("Marcos Juárez"),
    };
    return list;
}

const QStringList& rubros()
{
    // 10 kinds of shop.
    static const QStringList list = {
        QStringLiteral("Almacén"), QStringLiteral("Autoservicio"), QStringLiteral("Kiosco"),
        QStringLiteral("Despensa"), QStringLiteral("Supermercado"), QStringLiteral("Minimercado"),
        QStringLiteral("Panadería"), QStringLiteral("Maxikiosco"), QStringLiteral("Fiambrería"),
        QStringLiteral("Polirrubro"),
    };
    return list;
}

const QStringList& marcas()
{
    // 6 brands.
    static const QStringList list = {
        QStringLiteral("La Serena"), QStringLiteral("Don Tomás"), QStringLiteral("Del Valle"),
        QStringLiteral("Santa Clara"), QStringLiteral("El Ceibo"), QStringLiteral("Los Álamos"),
    };
    return list;
}

const QList<Familia>& familias()
{
    // 21 families, each listed after its parent. A code's parent is the code minus its last two
    // digits: "010102" gives "0101", which gives "01". The code length gives the level: 2, 4 or 6
    // digits.
    static const QList<Familia> list = {
        {QStringLiteral("01"), QStringLiteral("Bebidas")},
        {QStringLiteral("0101"), QStringLiteral("Gaseosas")},
        {QStringLiteral("010101"), QStringLiteral("Gaseosas retornables")},
        {QStringLiteral("010102"), QStringLiteral("Gaseosas descartables")},
        {QStringLiteral("0102"), QStringLiteral("Aguas")},
        {QStringLiteral("0103"), QStringLiteral("Cervezas")},
        {QStringLiteral("0104"), QStringLiteral("Vinos")},
        {QStringLiteral("02"), QStringLiteral("Lácteos")},
        {QStringLiteral("0201"), QStringLiteral("Leches")},
        {QStringLiteral("0202"), QStringLiteral("Yogures")},
        {QStringLiteral("0203"), QStringLiteral("Quesos")},
        {QStringLiteral("03"), QStringLiteral("Almacén")},
        {QStringLiteral("0301"), QStringLiteral("Aceites")},
        {QStringLiteral("0302"), QStringLiteral("Harinas")},
        {QStringLiteral("0303"), QStringLiteral("Fideos")},
        {QStringLiteral("0304"), QStringLiteral("Arroz")},
        {QStringLiteral("0305"), QStringLiteral("Conservas")},
        {QStringLiteral("04"), QStringLiteral("Limpieza")},
        {QStringLiteral("0401"), QStringLiteral("Detergentes")},
        {QStringLiteral("0402"), QStringLiteral("Lavandinas")},
        {QStringLiteral("0403"), QStringLiteral("Jabones")},
    };
    return list;
}

const QList<Producto>& productos()
{
    // 30 products with fields in the order familia, nombre, peso, volumen, precio; the first is a
    // package of 17.2 kg and 0.030 m³ at list price 6800. Every family code used here appears in
    // familias(), and products sit only in families without subfamilies: none use "0101", whose
    // products are in "010101" and "010102".
    static const QList<Producto> list = {
        {QStringLiteral("010101"), QStringLiteral("Gaseosa cola 2 L x 8"), 17.2, 0.030, 6800},
        {QStringLiteral("010101"), QStringLiteral("Gaseosa lima 2 L x 8"), 17.2, 0.030, 6400},
        {QStringLiteral("010102"), QStringLiteral("Gaseosa cola 2,25 L x 6"), 14.0, 0.024, 7200},
        {QStringLiteral("010102"), QStringLiteral("Gaseosa naranja 1,5 L x 6"), 9.5, 0.017, 5100},
        {QStringLiteral("010102"), QStringLiteral("Gaseosa pomelo 500 ml x 12"), 6.4, 0.011, 6300},
        {QStringLiteral("0102"), QStringLiteral("Agua sin gas 2 L x 6"), 12.3, 0.021, 3900},
        {QStringLiteral("0102"), QStringLiteral("Agua con gas 1,5 L x 6"), 9.3, 0.016, 3700},
        {QStringLiteral("0102"), QStringLiteral("Agua saborizada 1,5 L x 6"), 9.4, 0.016, 5200},
        {QStringLiteral("0103"), QStringLiteral("Cerveza rubia 1 L x 12"), 18.5, 0.028, 14500},
        {QStringLiteral("0103"), QStringLiteral("Cerveza lata 473 ml x 24"), 12.1, 0.019, 19800},
        {QStringLiteral("0104"), QStringLiteral("Vino tinto 750 ml x 6"), 8.1, 0.012, 16200},
        {QStringLiteral("0104"), QStringLiteral("Vino blanco 750 ml x 6"), 8.1, 0.012, 15400},
        {QStringLiteral("0201"), QStringLiteral("Leche entera 1 L x 12"), 12.6, 0.016, 11800},
        {QStringLiteral("0201"), QStringLiteral("Leche descremada 1 L x 12"), 12.6, 0.016, 12100},
        {QStringLiteral("0202"), QStringLiteral("Yogur bebible 1 L x 6"), 6.4, 0.009, 9300},
        {QStringLiteral("0202"), QStringLiteral("Yogur firme 190 g x 12"), 2.5, 0.005, 7400},
        {QStringLiteral("0203"), QStringLiteral("Queso cremoso horma 4 kg"), 4.1, 0.006, 26500},
        {QStringLiteral("0203"), QStringLiteral("Queso rallado 150 g x 10"), 1.6, 0.004, 12900},
        {QStringLiteral("0301"), QStringLiteral("Aceite girasol 1,5 L x 6"), 8.6, 0.013, 15600},
        {QStringLiteral("0301"), QStringLiteral("Aceite mezcla 900 ml x 12"), 10.3, 0.015, 17900},
        {QStringLiteral("0302"), QStringLiteral("Harina 000 1 kg x 10"), 10.1, 0.014, 6900},
        {QStringLiteral("0302"), QStringLiteral("Harina leudante 1 kg x 10"), 10.1, 0.014, 8200},
        {QStringLiteral("0303"), QStringLiteral("Fideos spaghetti 500 g x 20"), 10.2, 0.022, 11400},
        {QStringLiteral("0303"), QStringLiteral("Fideos tirabuzón 500 g x 20"), 10.2, 0.024, 11400},
        {QStringLiteral("0304"), QStringLiteral("Arroz largo fino 1 kg x 10"), 10.1, 0.013, 13100},
        {QStringLiteral("0305"), QStringLiteral("Tomate perita lata x 24"), 10.4, 0.012, 16800},
        {QStringLiteral("0305"), QStringLiteral("Arvejas lata 350 g x 24"), 9.2, 0.011, 12600},
        {QStringLiteral("0401"), QStringLiteral("Detergente 750 ml x 12"), 9.6, 0.014, 14300},
        {QStringLiteral("0402"), QStringLiteral("Lavandina 2 L x 8"), 16.8, 0.025, 7900},
        {QStringLiteral("0403"), QStringLiteral("Jabón en polvo 800 g x 12"), 10.0, 0.020, 21400},
    };
    return list;
}

}  // namespace DemoTextos
