#include "NovedadesVentana.h"
#include "FrmQUVA.h"
#include "Ocupado.h"
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>

namespace NovedadesVentana {
namespace {
Novedades::Resumen Importar(FrmQUVA& ventana);
}  // namespace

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
    const Novedades::Resumen resumen = Importar(ventana);
    ventana.anotarImportacion(resumen);
    // The vouchers just dated must not go on looking pending in the list of the query shown.
    ventana.ActualizarPendientes();
    return resumen;
}

namespace {
Novedades::Resumen Importar(FrmQUVA& ventana)
{
    // The import offers no cancel: the user sees that it works, and on which voucher.
    Ocupado ocupado(QStringLiteral("Obteniendo la información de las Palm..."));
    Novedades novedades;
    novedades.encolumnar = [&ventana] { ventana.Encolumnar(ventana.ListView2); };
    novedades.cargarList2 = [&](Recordset& rs) {
        ventana.CargarList2(rs);
        const QModelIndex fila = ventana.ListView2->model()->index(ventana.ItemActual, 1);
        ocupado.avanzar(fila.siblingAtColumn(0).data().toString(), fila.data().toString());
    };
    novedades.mostrarEntregados = [&ventana] {
        ventana.ajustarColumnas(ventana.ListView2);
        ventana.SSTab1->setCurrentIndex(1);
    };
    return novedades.CargarNovedades(Vendedores(ventana));
}
}  // namespace
}  // namespace NovedadesVentana
