/*
 * Copies a whole table into memory and shows it in a spreadsheet window. Column names and every
 * row's values come from a recordset on a connection of its own, both are closed, and the window
 * then gets only the copied lists.
 */
#include "Planilla.h"
#include "Connection.h"
#include "PlanillaVentana.h"
#include "Prompts.h"
#include "Recordset.h"
#include <QApplication>

namespace Planilla {

QWidget* MostrarPlanilla(const QString& table, const QString& connectionString, const QString& title)
{
    // Batch mode, or an application without widgets, returns before any connection is opened.
    if (Prompts::mode() == Prompts::Mode::Batch || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    Connection conexion;
    conexion.open(connectionString);
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + table, conexion, 0, 1);
    QStringList columnas;
    for (int i = 0; i < rs.fieldCount(); ++i)
        columnas << rs.field(i).name();
    QList<QVariantList> filas;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList fila;
        fila.reserve(columnas.size());
        for (int i = 0; i < columnas.size(); ++i)
            fila << rs.field(i).value();
        filas << fila;
    }
    rs.close();
    conexion.close();
    // The window's parent is the active window, if there is one.
    auto* ventana = new PlanillaVentana(title, QApplication::activeWindow());
    ventana->setDatos(columnas, filas);
    ventana->show();
    return ventana;
}

}  // namespace Planilla
