#pragma once
// The sellers of v_ta_vendedores, ordered by code, each with the exchange folder stored
// under its settings key.
#include <QList>
#include <QString>

namespace Vendedores {
struct Vendedor {
    QString id;      // IdVendedor as stored (right-aligned)
    QString nombre;
    QString carpeta;  // Cfg("QUVA_Vdor_" + trimmed code)
};

QList<Vendedor> Leer();
}  // namespace Vendedores
