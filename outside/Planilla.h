#pragma once
// The spreadsheet view over a table's rows: sortable columns, copy, export to CSV.
#include <QString>

class QWidget;

namespace Planilla {
// Reads every row of the table through its own connection, opened from the connection
// string and closed before the window shows, and opens the window (not modal; it
// deletes itself when closed). Returns it; nullptr in batch mode or without a display,
// where nothing is read. A failure to connect or to read raises AppError to the caller.
QWidget* MostrarPlanilla(const QString& table, const QString& connectionString, const QString& title);
}  // namespace Planilla
