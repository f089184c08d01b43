#include "NovedadesVentana.h"
#include "FrmQUVA.h"
#include <QTabWidget>
#include <QTableWidget>

namespace NovedadesVentana {
QStringList Vendedores(const FrmQUVA& ventana)
{
    QStringList vendedores;
    const QTableWidget* grilla = ventana.MSFlexGrid1;
    for (int r = 0; r < grilla->rowCount(); ++r) {
        const QTableWidgetItem* codigo = grilla->item(r, 2);
        vendedores.append(codigo ? codigo->text() : QString());
    }
    return vendedores;
}

Novedades::Resumen CargarNovedades(FrmQUVA& ventana)
{
    Novedades novedades;
    novedades.encolumnar = [&ventana] { ventana.Encolumnar(ventana.ListView2); };
    novedades.cargarList2 = [&ventana](Recordset& rs) { ventana.CargarList2(rs); };
    novedades.mostrarEntregados = [&ventana] { ventana.SSTab1->setCurrentIndex(1); };
    return novedades.CargarNovedades(Vendedores(ventana));
}
}  // namespace NovedadesVentana
