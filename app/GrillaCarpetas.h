#pragma once
// The editing of the sellers' exchange folders in the grid of the "Configuración" tab:
// the in-place editor TxtEdit opens on a folder cell at a key press or double click,
// Enter and the arrows take the text into the cell, Escape drops it; every key typed
// in the editor stores the folder as it stood in the settings table, and the browse
// button ".." puts a chosen folder into the cell and stores it.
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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool teclaEnGrilla(QEvent* evento);
    bool teclaEnEditor(QEvent* evento);

    FrmQUVA& w;
    std::unique_ptr<DialogoArchivo> m_dialogo;  // created on first use
};
