#pragma once
// The editing of the sellers' exchange folders in the grid of the "Configuración" tab:
// the in-place editor TxtEdit opens on a folder cell at a key press or double click.
// Enter, the arrows, Tab or a click elsewhere end the edit: the text goes into the cell
// and is stored in the settings table. Escape drops the edit: the cell keeps the stored
// folder and nothing is stored. The browse button ".." opens in the seller's folder and
// puts the chosen one into the cell and stores it. A folder that does not exist or takes
// no files is stored only when the dispatcher insists, and its cell is marked until the
// folder is usable.
// Key codes: KeyAscii is a character code; KeyCode a Qt::Key value.
#include <QObject>
#include <memory>

class DialogoArchivo;
class FrmQUVA;
class QLineEdit;
class QTableWidget;

class GrillaCarpetas : public QObject {
    Q_OBJECT
public:
    // Connects the window's grid, editor and browse button; lives as long as the window.
    static GrillaCarpetas* instalar(FrmQUVA& ventana);
    explicit GrillaCarpetas(FrmQUVA& ventana);
    ~GrillaCarpetas() override;

    // Opens the editor on the grid's current cell for a key (not changed).
    void MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int& KeyAscii);
    // A navigation key pressed in the editor (KeyCode not changed; Shift not used).
    void EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int& KeyCode, int Shift);

    // Event handlers.
    void MSFlexGrid1_KeyPress(int KeyAscii);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_LeaveCell(int fila, int columna);
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_Scroll();
    // A character typed in the editor: the key as the editor must take it (0: none).
    int TxtEdit_KeyPress(int KeyAscii);
    void CmdBuscar2_Click();

    // The seller code of a grid row (column 2).
    QString vendedor(int fila) const;
    // Marks every folder cell whose folder cannot serve the handheld (a warning icon,
    // dark red text and the reason as its tip); clears the mark of the others.
    void marcarCarpetas();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool teclaEnGrilla(QEvent* evento);
    bool teclaEnEditor(QEvent* evento);
    // Ends an open edit: the editor's text into its cell, then stored.
    void terminarEdicion();
    // Stores a row's folder (the cell already shows it). A folder that cannot serve is
    // stored only when the dispatcher says so; otherwise the cell goes back to anterior.
    void guardarCarpeta(int fila, const QString& carpeta, const QString& anterior);
    void marcar(int fila);

    FrmQUVA& w;
    std::unique_ptr<DialogoArchivo> m_dialogo;  // created on first use
    int m_filaEditada = -1;     // the cell the editor is open on
    int m_columnaEditada = -1;
    QString m_guardada;         // that cell's text when the edit began: the stored folder
};
