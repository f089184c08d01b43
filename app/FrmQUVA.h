#pragma once
// The main window: filter fields, the pending and delivered voucher lists with their
// totals, the handheld cycle's buttons, the configuration tab and the toolbar.
// Its members are split by job over FrmQUVA*.cpp: layout, start and reset, the voucher
// query, the filter fields and window events, the toolbar commands, the report.
#include "ComplementosQUVA.h"
#include "FiltrosConsulta.h"
#include "GrabacionEntregas.h"
#include "IntercambioEscritor.h"
#include "Novedades.h"
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeView;
class ModeloLista;
class Recordset;
class UtilBrix;
struct FiltrosConsulta;

class FrmQUVA : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmQUVA(QWidget* parent = nullptr);
    ~FrmQUVA() override;

    // Load handler: start-up and reset. False when no connection was obtained; the
    // program then ends without showing the window.
    bool Form_Load(const QString& lineaComandos);
    // Unload: stores the type selection, releases the working result set and ends the
    // run (FinalizarSistema). Runs once, from the close box or the CERRAR command.
    void Form_Unload();

    // Start and reset.
    void Inicializa();
    void AbrirRecordset(const QString& TablaActiva);
    void DetalleOn(bool on);
    void CargaCpte2();

    // The voucher query, its lists and totals.
    void CargarClientes();
    QString FComprobantes(bool ParaCrystal) const;
    long TotalBultos(const QString& Tc, const QString& IdComprobante);
    void Encolumnar(QTreeView* lista);
    void CargarList2(Recordset& rs);
    // The filter values the query reads now (the empty date-from field is set to today first).
    FiltrosConsulta LeerFiltros();
    // The pending list and the totals of the query shown, read again (after an import has
    // dated vouchers): no voucher with a delivery date stays listed as pending.
    void ActualizarPendientes();

    // The seller's exchange files: folder of the setting "QUVA_Vdor_" + seller, and the name.
    QString NombreArchivo(const QString& Vendedor) const;
    QString NombreArchivoDet(const QString& Vendedor) const;

    // Filter fields, toolbar and window events.
    bool CampoValida(int Index, QLineEdit* Texto);
    // Answers which ticked vouchers were dated and which had been dated already.
    GrabacionEntregas::Resultado GrabarEntregas();
    // A voucher of the pending list is ticked.
    bool hayTildados() const;
    void ConsultarCampo();
    void Imprimir();
    void UtilBrix1_Comando(const QString& comando);
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);
    bool txtfields_KeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift);
    int txtfields_KeyPress(int Index, int KeyAscii);
    void Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);

    // Command buttons.
    void CmdCargar_Click();
    void CmdGenerar_Click();
    void CmdSincronizar_Click();
    void CmdLeer_Click();

    // The import just run, for the closing message and the status line (set by the
    // import the window runs).
    void anotarImportacion(const Novedades::Resumen& resumen) { m_importacion = resumen; }
    // The last generation and import remembered, in the status bar.
    void mostrarUltimasCorridas();

    // Window-level state.
    bool Generando = false;
    QString TablaActiva;
    int ItemActual = -1;         // the list row being filled
    int CampoActual = 0;         // the filter field that last received the focus
    bool ErrorGrabacion = false;  // set by a failed save, cleared by the field check
    ComplementosQUVA complementos;

    // Controls, named as the window's design names them.
    UtilBrix* UtilBrix1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QList<QLineEdit*> txtfields;
    QList<QLabel*> lblFields;  // the label left of each filter field, by field index
    QPushButton* CmdCargar = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // The voucher lists; each shows its ModeloLista (modelo()).
    QTreeView* ListView1 = nullptr;
    QTreeView* ListView2 = nullptr;
    QPushButton* CmdGenerar = nullptr;
    QPushButton* CmdSincronizar = nullptr;
    QPushButton* CmdLeer = nullptr;
    QLabel* Label3 = nullptr;
    // The sellers and their exchange folders; the fixed row is the horizontal header,
    // so the sellers are rows 0 to rowCount() - 1. Columns: 0 seller, 1 folder,
    // 2 seller code (hidden).
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* TxtEdit = nullptr;       // the grid's cell editor, hidden while unused
    QPushButton* CmdBuscar2 = nullptr;  // browse for a folder, hidden while unused
    QLabel* Label14 = nullptr;
    QListWidget* LstCpte = nullptr;
    QList<QLabel*> Label4;
    QList<QRadioButton*> OptOrden;
    QButtonGroup* grupoOrden = nullptr;
    QLineEdit* TxtTitulo = nullptr;
    QLabel* LblTotales = nullptr;
    QList<QLabel*> lblTitulosTotales;  // the captions before each value label
    QLabel* LblCpte = nullptr;
    QLabel* LblBultos = nullptr;
    QLabel* LblKilos = nullptr;
    QLabel* LblM3 = nullptr;
    QLabel* LblImporte = nullptr;
    QLabel* LblUltimaGeneracion = nullptr;   // in the status bar
    QLabel* LblUltimaImportacion = nullptr;

    // Twips to pixels, as the window's design figures are given.
    static constexpr int TwipsPorPixel = 15;
    static int pixeles(int twips) { return twips / TwipsPorPixel; }

    // The rows of a voucher list.
    static ModeloLista* modelo(const QTreeView* lista);
    // Every column of a list as wide as its widest text, never narrower than designed.
    void ajustarColumnas(QTreeView* lista);

signals:
    // The sellers' grid has been filled from the settings table.
    void grillaLlena();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OrdenLista {
        int columna = 0;
        Qt::SortOrder orden = Qt::AscendingOrder;
    };

    friend class DestinoVentana;  // one run of the voucher query fills the lists

    void CrearControles();
    QWidget* crearMarcoFiltros();
    QWidget* crearSolapas();
    QWidget* crearTotales();
    void conectarEventos();

    OrdenLista& orden(const QTreeView* lista);
    // Adds a row (key, cells); false when its key is already in the list.
    bool agregarFila(QTreeView* lista, const QString& clave, const QStringList& celdas, bool conTilde);
    void volcarFilas(QTreeView* lista);
    void ordenarLista(QTreeView* lista);
    void ListView_ColumnClick(QTreeView* lista, int columna);
    // Space on the pending list ticks or unticks the current row.
    void ListView1_Espacio();
    void mostrarNoDisponible(const QString& rutina);
    // The closing messages of a generation and an import: what each seller's run did.
    void terminarGeneracion(const QList<IntercambioEscritor::Resultado>& resultados);
    void terminarImportacion(const std::optional<Novedades::Resumen>& resumen);
    // The size and position and each list's sort column, kept across starts.
    // The geometry before the window is brought within its screen; the sort once the
    // lists have their columns.
    void restaurarGeometria();
    void restaurarOrden();
    void guardarEstado();

    std::unique_ptr<Recordset> m_rsTrabajo;  // the working result set, open while the window lives
    OrdenLista m_orden1;
    OrdenLista m_orden2;
    const QEvent* m_ultimaTecla = nullptr;  // the key last passed to Form_KeyDown
    QPointer<QWidget> m_receptorTecla;
    bool m_acumularFilas = false;  // during a query run rows are added in batches
    std::optional<FiltrosConsulta> m_filtrosMostrados;  // those of the query the lists show
    bool m_descargada = false;
    // The generation's per-seller results and the import's summary of the run in progress.
    std::shared_ptr<const QList<IntercambioEscritor::Resultado>> m_generacion;
    std::optional<Novedades::Resumen> m_importacion;
};
