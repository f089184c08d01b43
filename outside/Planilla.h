#pragma once
// The spreadsheet view over a table's rows: sortable columns, copy, export to CSV.
#include <QString>

class QWidget;

namespace Planilla {
// Opens its own connection from the connection string; returns the window (non-modal, deletes itself).
QWidget* MostrarPlanilla(const QString& table, const QString& connectionString, const QString& title);
}
