// The window's controls and their layout. The design figures are in twips, 15 to the
// pixel: client area 8940 x 6150, grid column 0 of 3000.
#include "CampoFiltro.h"
#include "Comprobante.h"
#include "FrmQUVA.h"
#include "ModeloLista.h"
#include "ReportePendientes.h"
#include "TextosConsulta.h"
#include "UtilBrix.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// One filter field: its DataField and Tag properties, a maximum length only when largoMaximo is
// above 0, its caption, and its 1-based row and column in the filter grid. Each design column
// takes two grid columns, caption then field.
struct DefinicionCampo {
    const char* dataField;
    const char* tag;
    int largoMaximo;  // 0: none
    const char* etiqueta;
    int fila;
    int columna;
};

// Indexes 0..7 of the control array txtfields.
const DefinicionCampo Campos[] = {
    {"Fecha_desde", "fecha", 10, "Fecha Desde:", 1, 1},
    {"Fecha_Hasta", "fecha", 10, "Hasta:", 1, 2},
    {"VENDEDOR_DESDE", "v_ta_vendedores", 6, "Vendedor Desde:", 2, 1},
    {"VENDEDOR_Hasta", "v_ta_vendedores", 6, "Hasta:", 2, 2},
    {"Cliente_DESDE", "v_ta_vendedores", 0, "Cliente Desde:", 1, 3},
    {"Cliente_Hasta", "v_ta_vendedores", 0, "Hasta:", 2, 3},
    {"ZONA_DESDE", "", 7, "Zona Desde:", 3, 1},
    {"ZONA_Hasta", "", 7, "Hasta", 3, 2},
};
// Tab order by txtfields index: the two dates, the two sellers, the two zones, then the two
// clients. CrearControles chains them in this order and sends the last one on to CmdCargar.
const int OrdenTabulacion[] = {0, 1, 2, 3, 6, 7, 4, 5};

// Captions of the ordering options. A caption's index is its id in grupoOrden, and LeerFiltros
// passes that id as the query order.
const char* const CaptionsOrden[] = {
    "Fecha + Comprobante",
    "Comprobante + Fecha",
    "Nombre de Cliente",
    "Localidad",
};

QTreeView* crearLista(const QString& nombre, QWidget* parent)
{
    auto* lista = new QTreeView(parent);
    lista->setObjectName(nombre);
    // The model is a child of the view and dies with it. modelo() static_casts a view's model to
    // ModeloLista, which holds for both lists because both are built here.
    lista->setModel(new ModeloLista(lista));
    lista->setRootIsDecorated(false);
    // Uniform rows spare the view from measuring each row, which counts when a list holds hundreds
    // of thousands of vouchers.
    lista->setUniformRowHeights(true);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view never sorts by itself: ordenarLista sorts the ModeloLista and then sets the
    // header's indicator to match.
    lista->setSortingEnabled(false);
    lista->header()->setSectionsClickable(true);
    lista->header()->setSortIndicatorShown(true);
    lista->header()->setStretchLastSection(false);
    lista->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return lista;
}

QPushButton* crearBoton(const QString& nombre, const QString& caption, QWidget* parent)
{
    auto* boton = new QPushButton(caption, parent);
    boton->setObjectName(nombre);
    // With autoDefault off, a focused button does not turn into a default button that takes
    // Return.
    boton->setAutoDefault(false);
    return boton;
}

QLabel* crearEtiqueta(const QString& nombre, const QString& texto, QWidget* parent)
{
    auto* etiqueta = new QLabel(texto, parent);
    etiqueta->setObjectName(nombre);
    return etiqueta;
}
}  // namespace

void FrmQUVA::CrearControles()
{
    setObjectName(QStringLiteral("FrmQUVA"));
    setWindowTitle(QStringLiteral("Sistema Ruvanto"));
    // The design's figures are for an eight-point font.
    QFont letra = font();
    // Set before any control exists, so every control inherits the eight-point font and the width
    // figures measured with font() match the design.
    letra.setPointSize(8);
    setFont(letra);

    UtilBrix1 = new UtilBrix(this);
    UtilBrix1->setObjectName(QStringLiteral("UtilBrix1"));
    // The toolbar stays fixed at the top of the window.
    UtilBrix1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, UtilBrix1);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* columna = new QVBoxLayout(central);
    columna->setContentsMargins(4, 2, 4, 4);
    columna->setSpacing(4);
    columna->addWidget(crearMarcoFiltros());
    // Only the tabs take stretch: when the window is resized the filter frame and the totals keep
    // their height.
    columna->addWidget(crearSolapas(), 1);
    columna->addWidget(crearTotales());
    setCentralWidget(central);

    // Links each field to the next one in OrdenTabulacion: seven links for eight entries. It needs
    // txtfields already filled, so it runs after crearMarcoFiltros.
    for (int i = 0; i + 1 < int(std::size(OrdenTabulacion)); ++i)
        setTabOrder(txtfields[OrdenTabulacion[i]], txtfields[OrdenTabulacion[i + 1]]);
    // The last field in the order, index 5 (Cliente_Hasta), leads on to CmdCargar.
    setTabOrder(txtfields[OrdenTabulacion[std::size(OrdenTabulacion) - 1]], CmdCargar);

    // At 15 twips to the pixel, 8940 x 6150 gives about 596 x 410 pixels.
    resize(pixeles(8940), pixeles(6150));
}

QWidget* FrmQUVA::crearMarcoFiltros()
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grilla = new QGridLayout(Frame1);
    grilla->setContentsMargins(6, 4, 6, 4);
    grilla->setHorizontalSpacing(6);
    grilla->setVerticalSpacing(3);

    for (int i = 0; i < int(std::size(Campos)); ++i) {
        const DefinicionCampo& d = Campos[i];
        // Field i is built with its own index i, the same place it takes in txtfields, which the
        // txtfields_* handlers get as Index.
        auto* campo = new CampoFiltro(i, Frame1);
        campo->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        // LeerFiltros finds fields by DataField through Controles::IndiceCampo, and ConsultarCampo
        // picks its lookup by Tag.
        campo->setProperty("DataField", QString::fromLatin1(d.dataField));
        campo->setProperty("Tag", QString::fromLatin1(d.tag));
        if (d.largoMaximo > 0)
            campo->setMaxLength(d.largoMaximo);
        auto* etiqueta = crearEtiqueta(QStringLiteral("lblFields_%1").arg(i), QString::fromLatin1(d.etiqueta), Frame1);
        etiqueta->setBuddy(campo);
        // Design row r and column c go to grid row r-1, caption in column 2(c-1) and field in
        // column 2(c-1)+1. For example Campos[4] (row 1, column 3) goes to grid row 0, caption in
        // column 4 and field in column 5.
        grilla->addWidget(etiqueta, d.fila - 1, (d.columna - 1) * 2, Qt::AlignRight);
        grilla->addWidget(campo, d.fila - 1, (d.columna - 1) * 2 + 1);
        txtfields.append(campo);
        lblFields.append(etiqueta);
    }
    CmdCargar = crearBoton(QStringLiteral("CmdCargar"), QStringLiteral("&Ejecutar Consulta >>>"), Frame1);
    // Grid row 2, columns 4 and 5: below the two client fields, where the third design column has
    // no field.
    grilla->addWidget(CmdCargar, 2, 4, 1, 2);
    // Columns 1, 3 and 5 hold the fields: only they widen, and the captions keep their width.
    for (int c = 1; c < 6; c += 2)
        grilla->setColumnStretch(c, 1);
    return Frame1;
}

QWidget* FrmQUVA::crearSolapas()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Tab 0: the pending vouchers and the handheld cycle.
    auto* pendientes = new QWidget(SSTab1);
    pendientes->setObjectName(QStringLiteral("SSTab1_0"));
    auto* columna0 = new QVBoxLayout(pendientes);
    columna0->setContentsMargins(4, 4, 4, 4);
    ListView1 = crearLista(QStringLiteral("ListView1"), pendientes);
    // Stretch 1 gives the list all the tab's height above the row of buttons.
    columna0->addWidget(ListView1, 1);
    auto* botones = new QHBoxLayout;
    CmdGenerar = crearBoton(QStringLiteral("CmdGenerar"), QStringLiteral("1: &Generar Informacion >>>"), pendientes);
    CmdSincronizar = crearBoton(QStringLiteral("CmdSincronizar"), QStringLiteral("2:(*)  &Sincronizar"), pendientes);
    CmdLeer = crearBoton(QStringLiteral("CmdLeer"), QStringLiteral("3: <<< Obtener Información de la Palm"), pendientes);
    botones->addWidget(CmdGenerar);
    botones->addWidget(CmdSincronizar);
    botones->addWidget(CmdLeer);
    columna0->addLayout(botones);
    SSTab1->addTab(pendientes, TextosConsulta::Pendientes());

    // Tab 1: the delivered vouchers.
    auto* entregados = new QWidget(SSTab1);
    entregados->setObjectName(QStringLiteral("SSTab1_1"));
    auto* columna1 = new QVBoxLayout(entregados);
    columna1->setContentsMargins(4, 4, 4, 4);
    ListView2 = crearLista(QStringLiteral("ListView2"), entregados);
    columna1->addWidget(ListView2);
    SSTab1->addTab(entregados, TextosConsulta::Entregados());

    // Tab 2: the sellers' exchange folders beside the voucher types, over the order and
    // the report title. The grid and the types take the room the tab is given.
    auto* configuracion = new QWidget(SSTab1);
    configuracion->setObjectName(QStringLiteral("SSTab1_2"));
    auto* columna2 = new QVBoxLayout(configuracion);
    columna2->setContentsMargins(4, 4, 4, 4);
    columna2->setSpacing(3);
    Label3 = crearEtiqueta(QStringLiteral("Label3"),
                           QStringLiteral(" Ingrese la Ruta de Acceso a la Información de cada Palm. "
                                          "(EJ: c:\\archivos de programa\\palm\\quva\\vdor1\\)"),
                           configuracion);
    Label3->setWordWrap(true);
    columna2->addWidget(Label3);

    auto* medio = new QHBoxLayout;
    medio->setSpacing(8);
    MSFlexGrid1 = new QTableWidget(configuracion);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->verticalHeader()->setVisible(false);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control; the arrows move inside it.
    MSFlexGrid1->setTabKeyNavigation(false);
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(false);
    // Rows as high as a line of text: the tab shows as many sellers as it can.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 6);
    // The grid gets three shares of the width for every one the voucher types get.
    medio->addWidget(MSFlexGrid1, 3);

    // TxtEdit and CmdBuscar2 start hidden and go in no layout. TxtEdit takes the focus only by a
    // click; CmdBuscar2 never takes it.
    TxtEdit = new QLineEdit(configuracion);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setMaxLength(150);
    TxtEdit->setFocusPolicy(Qt::ClickFocus);
    TxtEdit->hide();
    CmdBuscar2 = crearBoton(QStringLiteral("CmdBuscar2"), QStringLiteral(".."), configuracion);
    CmdBuscar2->setFocusPolicy(Qt::NoFocus);
    CmdBuscar2->hide();

    auto* tipos = new QVBoxLayout;
    tipos->setSpacing(1);
    Label14 = crearEtiqueta(QStringLiteral("Label14"), QStringLiteral("Comprobantes Incluidos"), configuracion);
    tipos->addWidget(Label14);
    LstCpte = new QListWidget(configuracion);
    LstCpte->setObjectName(QStringLiteral("LstCpte"));
    // Each click toggles an item. FComprobantes reads every selected item in list order.
    LstCpte->setSelectionMode(QAbstractItemView::MultiSelection);
    tipos->addWidget(LstCpte, 1);
    medio->addLayout(tipos, 1);
    columna2->addLayout(medio, 1);

    // The ordering options take what their caption needs, two by two; the title the rest,
    // so the caption never runs into the title beside it.
    auto* abajo = new QHBoxLayout;
    abajo->setSpacing(12);
    auto* orden = new QGridLayout;
    orden->setSpacing(0);
    orden->setHorizontalSpacing(8);
    Label4.append(crearEtiqueta(QStringLiteral("Label4_0"), QStringLiteral("Titulo del Reporte"), configuracion));
    Label4.append(crearEtiqueta(QStringLiteral("Label4_1"),
                                QStringLiteral("Ordenamiento de los Datos         (Vendedor + ...)"), configuracion));
    orden->addWidget(Label4[1], 0, 0, 1, 2);
    // The group belongs to the window, and the ids 0 to 3 follow CaptionsOrden.
    grupoOrden = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(CaptionsOrden)); ++i) {
        auto* opcion = new QRadioButton(QString::fromLatin1(CaptionsOrden[i]), configuracion);
        opcion->setObjectName(QStringLiteral("OptOrden_%1").arg(i));
        grupoOrden->addButton(opcion, i);
        OptOrden.append(opcion);
        // Two options to a row, below the caption in grid row 0: option i goes to row 1 + i/2,
        // column i%2, so option 3 goes to row 2, column 1.
        orden->addWidget(opcion, 1 + i / 2, i % 2);
    }
    // With the first option checked, checkedId starts at 0 rather than -1.
    OptOrden[0]->setChecked(true);
    // Stretch 0 keeps the options at the width their captions need, and the title's stretch of 1
    // takes the rest.
    abajo->addLayout(orden, 0);

    auto* titulo = new QVBoxLayout;
    titulo->setSpacing(1);
    titulo->addWidget(Label4[0]);
    // The report title starts as ReportePendientes' default title.
    TxtTitulo = new QLineEdit(ReportePendientes::TituloPredeterminado(), configuracion);
    TxtTitulo->setObjectName(QStringLiteral("TxtTitulo"));
    titulo->addWidget(TxtTitulo);
    titulo->addStretch(1);
    abajo->addLayout(titulo, 1);
    columna2->addLayout(abajo);
    SSTab1->addTab(configuracion, QStringLiteral("Configuración"));

    return SSTab1;
}

QWidget* FrmQUVA::crearTotales()
{
    // Each caption stands over its value box: the five captions beside five boxes wide
    // enough for large totals would not fit the window's width in one line.
    auto* totales = new QWidget(this);
    totales->setObjectName(QStringLiteral("Totales"));
    auto* grilla = new QGridLayout(totales);
    grilla->setContentsMargins(2, 0, 2, 0);
    grilla->setHorizontalSpacing(6);
    grilla->setVerticalSpacing(0);
    LblTotales = crearEtiqueta(QStringLiteral("LblTotales"), TextosConsulta::Totales(), totales);
    // The "Totals" caption sits in row 1, column 0, on the same line as the value boxes.
    grilla->addWidget(LblTotales, 1, 0);

    // Each value box is as wide as a large total of its kind: a query's totals neither
    // widen the window nor are cut.
    struct Total {
        const char* nombre;
        const char* diseno;
        QLabel** etiqueta;
        const char* mayor;  // the widest value the box shows whole
        int peso;           // its share of the room left over
    };
    // The order here gives the grid columns 1 to 5: vouchers, packages, kilos, cubic metres,
    // amount. The caption for column n is titulos[n-1], so TitulosTotales must hold at least five
    // captions in this order.
    const Total lista[] = {
        {"LblCpte", "0", &LblCpte, "0000000", 1},
        {"LblBultos", "0", &LblBultos, "00000000", 1},
        {"LblKilos", "0.00", &LblKilos, "00000000.00", 2},
        {"LblM3", "0.000", &LblM3, "000000.000", 2},
        {"LblImporte", "0.00", &LblImporte, "000.000.000.00", 3},
    };
    const QStringList titulos = TextosConsulta::TitulosTotales();
    for (const Total& t : lista) {
        // The column comes from how many captions are already placed: 1 for the first total, 5 for
        // the last.
        const int columna = lblTitulosTotales.size() + 1;
        auto* titulo = crearEtiqueta(QStringLiteral("%1_Titulo").arg(QLatin1String(t.nombre)),
                                     titulos[columna - 1], totales);
        auto* valor = crearEtiqueta(QString::fromLatin1(t.nombre), QString::fromLatin1(t.diseno), totales);
        valor->setFrameShape(QFrame::Panel);
        valor->setFrameShadow(QFrame::Sunken);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum width is the width of the largest value, plus the frame on both sides, plus
        // 4 pixels.
        valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QLatin1String(t.mayor)) + 2 * valor->frameWidth()
                               + 4);
        lblTitulosTotales.append(titulo);
        *t.etiqueta = valor;
        grilla->addWidget(titulo, 0, columna);
        grilla->addWidget(valor, 1, columna);
        // Room left over after the minimum widths is shared 1:1:2:2:3, most of it going to the
        // amount.
        grilla->setColumnStretch(columna, t.peso);
    }
    return totales;
}
