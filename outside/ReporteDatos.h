#pragma once
// The rows of a report: read from the definition's source, kept when the
// selection formula is true for them, sorted by the grouping column and the
// sort list, split into groups with their subtotals, and the grand totals.
#include "ReporteDefinicion.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;
class Formula;
class ReporteOrden;

struct ReporteDatos {
    using Fila = QList<QVariant>;
    struct Grupo {
        QList<Fila> filas;
        QList<double> sumas;  // one per column of the definition (0 where it is not summed)
    };

    QStringList columnas;          // of the source, as it gives them
    QList<int> indices;            // the source column of each column of the definition
    int grupoColumna = -1;
    QList<Grupo> grupos;
    QList<double> totales;         // one per column of the definition
    int filas = 0;

    // Opens the definition's source through the connection (AppError when it is
    // closed or the statement fails) and builds the report's rows.
    static ReporteDatos leer(const ReporteDefinicion& def, Connection& conexion, Formula& seleccion, ReporteOrden& orden);
    // The same on rows already read. Raises AppError when a column the definition
    // or the formulas name is not among the columns.
    static ReporteDatos armar(const ReporteDefinicion& def, const QStringList& columnas, const QList<Fila>& filas,
                              Formula& seleccion, ReporteOrden& orden);
    // A column's value of a row, found by name in any case; Null when there is no such column.
    QVariant valor(const Fila& fila, const QString& columna) const;
};
