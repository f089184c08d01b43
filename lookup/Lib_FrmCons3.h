#pragma once
// The list lookup dialog "Consulta...": runs the statement it is given and shows its
// rows with a search box above each column. Typing into a box selects the first row
// that starts with the text; F5 in a box queries again with a LIKE condition on that
// column; a header click sorts. Optional check boxes, quantities and stock colours;
// F12 on an article records it as missing from stock. Accept hands the chosen row's
// values back to the lookup request, which reads the members once the dialog hides.
// Lengths follow the window's design figures in twips (15 to a pixel).
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;

class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // Set by the request before the dialog is shown.
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // colours 0xBBGGRR of the stock levels
    QString MuestraStock;                                 // "SI" (any case): stock colours
    QString SQL;                                          // the statement shown; each search replaces it
    QString CampoDevuelto;                                // column whose value is returned
    QStringList* CmpsDevueltos = nullptr;                 // columns returned in Valores on a single choice
    bool CheckBoxes = false;
    QString FiltroInicial;                                // typed into the first search box
    bool OrdenarPorLwv = false;                           // sort by the first column after filling
    bool UsaCantidades = false;                           // quantities in the column "**Cantidad**"
    QString ValoresDefault;                               // rows whose CampoDevuelto value occurs here start checked
    bool CfgUsaConsultaLIKE = false;                      // F5: the text anywhere, not only at the start
    // Read back by the request.
    QVariant ValorDevuelto;
    std::optional<QVariantList> Valores;     // nullopt: released (after a cancel)
    std::optional<QVariantList> Cantidades;  // handed back empty

    // Shows the dialog modally (loading it first) and returns when it has hidden itself.
    void Mostrar();
    // Tests: called with the dialog once it is shown, from inside its modal loop; a dialog
    // the hook leaves open is cancelled. Empty to clear.
    static void setAlMostrarse(std::function<void(Lib_FrmCons3&)> hook);

    void Form_Load();
    void Encolumnar(Recordset& rs);
    void Leer(Recordset& rs);
    void CalcularAncho();
    // Index (from 1) of the first row whose cell in column Clave (0 or less: the first
    // column, k: column k + 1) starts with the trimmed QueValor, any case; 0 when none.
    int Busqueda(int Clave, const QString& QueValor) const;
    // Position (from 1) of the first column titled Columna (trimmed, any case); 0 when none.
    int IndiceColumna(const QString& Columna) const;

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmbSearch_Change(int Index);
    void CmbSearch_F5(int Index);
    void ListView1_ColumnClick(int columna);
    void HScroll1_Change(int valor);
    void InformarFaltante();
    void Form_Resize();

    // Controls, named as the dialog's design names them.
    QWidget* picFields = nullptr;
    QList<QComboBox*> CmbSearch;
    QTreeWidget* ListView1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    // Says that the statement's own row limit cut the list short.
    QLabel* LblTope = nullptr;

    // State that the searches work on, readable for tests.
    QString sqlOriginal() const { return m_sqlOriginal; }
    QString sqlActual() const { return m_sqlActual; }
    QString tablaConsulta() const { return m_tablaConsulta; }
    int columnaActiva() const { return m_columnaActiva; }

    static constexpr int TwipsPorPixel = 15;

public slots:
    void reject() override;  // Escape and the close box cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* crearBusqueda(int indice);
    void ListView1_KeyDown(QKeyEvent* event, bool& usada);
    void escribirEnBusqueda(const QString& texto, bool borrar);
    void cambiarCantidad(QTreeWidgetItem* fila, int tecla, Qt::KeyboardModifiers modificadores);
    QTreeWidgetItem* filaElegida() const;
    QString celda(const QTreeWidgetItem* fila, int columna) const;  // columna from 1; "" when 0
    int anchoMinimoColumna(int columna) const;                       // pixels
    void aplicarAnchosGuardados();
    QVariant colorFila(Recordset& rs) const;
    QString valorDevuelto(Recordset& rs) const;  // the row's CampoDevuelto, trimmed
    void ordenar(int columna, Qt::SortOrder orden);
    void mostrarTope(int tope);

    QString m_sqlOriginal;
    QString m_sqlActual;
    QString m_ordenSQL;
    QString m_tablaConsulta;
    int m_columnaActiva = 0;
    bool m_esArticulos = false;
    bool m_ordenAscendente = false;  // the direction of the last header click
};
