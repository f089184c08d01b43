// What the window keeps across starts: its size and position and each list's sort
// column, in the program folder's settings file. The filters are not kept: each start
// begins from their defaults.
#include "FrmQUVA.h"
#include "UltimasCorridas.h"
#include <QHeaderView>
#include <QSettings>
#include <QTreeView>

namespace {
// Every key this file reads or writes sits in this group of the settings file named by
// UltimasCorridas::archivo().
const QString Grupo = QStringLiteral("Ventana");
}  // namespace

void FrmQUVA::restaurarGeometria()
{
    QSettings s(UltimasCorridas::archivo(), QSettings::IniFormat);
    s.beginGroup(Grupo);
    const QByteArray geometria = s.value(QStringLiteral("Geometria")).toByteArray();
    // An empty value means no geometry was ever saved, so the window keeps its designed size.
    if (!geometria.isEmpty())
        restoreGeometry(geometria);
}

void FrmQUVA::restaurarOrden()
{
    QSettings s(UltimasCorridas::archivo(), QSettings::IniFormat);
    s.beginGroup(Grupo);
    for (QTreeView* lista : {ListView1, ListView2}) {
        // Keys are built from the list's object name: a list named L gives L_Columna and
        // L_Descendente.
        const QString clave = lista->objectName();
        bool valida = false;
        const int columna = s.value(clave + QStringLiteral("_Columna")).toInt(&valida);
        // A value that is missing, not a number or outside the model's columns (7 with five
        // columns) leaves that list's sort untouched.
        if (!valida || columna < 0 || columna >= lista->model()->columnCount())
            continue;
        OrdenLista& o = orden(lista);
        o.columna = columna;
        // A missing flag reads as false, which means ascending.
        o.orden = s.value(clave + QStringLiteral("_Descendente")).toBool() ? Qt::DescendingOrder : Qt::AscendingOrder;
        lista->header()->setSortIndicator(o.columna, o.orden);
    }
}

void FrmQUVA::guardarEstado()
{
    QSettings s(UltimasCorridas::archivo(), QSettings::IniFormat);
    s.beginGroup(Grupo);
    s.setValue(QStringLiteral("Geometria"), saveGeometry());
    for (const QTreeView* lista : {ListView1, ListView2}) {
        const OrdenLista& o = lista == ListView1 ? m_orden1 : m_orden2;
        s.setValue(lista->objectName() + QStringLiteral("_Columna"), o.columna);
        s.setValue(lista->objectName() + QStringLiteral("_Descendente"), o.orden == Qt::DescendingOrder);
    }
    s.endGroup();
    // Written out now rather than when s is destroyed.
    s.sync();
}
