#pragma once
// The spreadsheet window: a table's rows in a grid whose columns sort by a click on
// their header, with copy of the selected cells (Ctrl+C, tab-separated as spreadsheets
// paste them) and export of all rows, in the order shown, to a CSV file. Esc closes it.
#include <QWidget>

class PlanillaModelo;
class QLabel;
class QTableView;

class PlanillaVentana : public QWidget {
    Q_OBJECT
public:
    explicit PlanillaVentana(const QString& title, QWidget* parent = nullptr);
    PlanillaModelo* modelo() const { return m_modelo; }
    QTableView* tabla() const { return m_tabla; }
    void setDatos(const QStringList& columnas, const QList<QVariantList>& filas);

    void copiarSeleccion();
    // Asks for a file and writes it; a cancelled dialog writes nothing, a failure is shown.
    void exportarCsv();
    // The CSV text: a header line and one line per row, ';' between fields where the
    // decimal separator is ',' (so spreadsheets there read it), ',' elsewhere.
    QString textoCsv() const;

private:
    PlanillaModelo* m_modelo;
    QTableView* m_tabla;
    QLabel* m_filas;
};
