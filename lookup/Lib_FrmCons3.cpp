// Building the dialog, showing it, loading the rows and laying out the columns.
#include "Lib_FrmCons3.h"
#include "AnchosConsulta.h"
#include "ColorStock.h"
#include "ComparacionTextos.h"
#include "DB_Dll.h"
#include "MascaraConsultas.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "ProgramFolder.h"
#include "Prompts.h"
#include "Recordset.h"
#include "SentenciaConsulta.h"
#include "Utiles.h"
#include "VbText.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

namespace {
// One hook shared by every list dialog. Mostrar queues it with a zero timer, so it runs once
// exec's event loop has started. If the dialog is still open after the hook, it is cancelled, so
// exec returns.
std::function<void(Lib_FrmCons3&)>& alMostrarse()
{
    static std::function<void(Lib_FrmCons3&)> hook;
    return hook;
}

constexpr int Tw = Lib_FrmCons3::TwipsPorPixel;
constexpr int AnchoMaximoColumna = 60;  // characters
constexpr int MaximoScroll = 32700;
constexpr int LetrasBusqueda = 6;          // a search box always leaves room to type this many digits
constexpr int RolNumerica = Qt::UserRole;  // header data: the column holds numbers

// px truncates toward zero, so twips(px(x)) can be less than x.
int px(double twips) { return int(twips / Tw); }
double twips(int pixeles) { return double(pixeles) * Tw; }

// The width of a search box with room to type a few letters, its arrow and frame added.
int anchoMinimoBusqueda(const QComboBox* caja)
{
    QStyleOptionComboBox opcion;
    opcion.initFrom(caja);
    opcion.editable = true;
    const QFontMetrics letras = caja->fontMetrics();
    const QSize texto(letras.horizontalAdvance(QString(LetrasBusqueda, QLatin1Char('0'))), letras.height());
    return caja->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, texto, caja).width();
}

// Pasos calls it with a failing step's error. In Form_Load and Leer a false from paso ends the
// rest of the work.
int errorLoad(const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("FORM_LOAD")); }

// A row sorts by the sorted column in the order a Spanish reader expects; a column of
// numbers by value.
class FilaConsulta : public QTreeWidgetItem {
public:
    // With no tree the first column is used. The numeric flag comes from the header data
    // Encolumnar writes for each column.
    bool operator<(const QTreeWidgetItem& otra) const override
    {
        const QTreeWidget* lista = treeWidget();
        const int columna = lista ? lista->sortColumn() : 0;
        const bool numerica = lista && lista->headerItem()->data(columna, RolNumerica).toBool();
        return ComparacionTextos::comparar(text(columna), otra.text(columna), numerica) < 0;
    }
};
}  // namespace

// The list and the search boxes sit in picFields, and the scroll bar moves that whole panel, so
// each box stays above its column. The first search box is made here, and later code takes
// CmbSearch[0] as present.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setModal(true);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    ListView1 = new QTreeWidget(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsClickable(true);
    // The room of the sort mark is kept from the start, so that a header click never cuts a
    // title; no mark shows until the list is sorted.
    ListView1->header()->setSortIndicatorShown(true);
    // Section -1 names no column, so no mark shows until ordenar sets one.
    ListView1->header()->setSortIndicator(-1, Qt::AscendingOrder);
    ListView1->installEventFilter(this);
    crearBusqueda(0);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* botones = new QHBoxLayout(Frame1);
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Frame1);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    CmdAceptar = boton("CmdAceptar", "&Aceptar");
    CmdCancelar = boton("CmdCancelar", "&Cancelar");
    CmdNueva = boton("CmdNueva", "&Nueva Busqueda");
    LblTope = new QLabel(this);
    LblTope->setObjectName(QStringLiteral("LblTope"));
    LblTope->hide();
    // Fixed to its hint, so Form_Resize can centre it by its own width.
    Frame1->setFixedHeight(Frame1->sizeHint().height());
    Frame1->setFixedWidth(Frame1->sizeHint().width());

    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNueva_Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &Lib_FrmCons3::ListView1_ColumnClick);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Lib_FrmCons3::HScroll1_Change);

    // The starting size is 9,000 by 6,000 twips. Everything Form_Resize touches already exists by
    // this point.
    resize(px(9000), px(6000));
    installEventFilter(this);
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

void Lib_FrmCons3::setAlMostrarse(std::function<void(Lib_FrmCons3&)> hook) { alMostrarse() = std::move(hook); }

void Lib_FrmCons3::Mostrar()
{
    Form_Load();
    if (alMostrarse()) {
        // The zero timer fires only inside exec below, once the dialog is showing.
        QTimer::singleShot(0, this, [this] {
            alMostrarse()(*this);
            if (isVisible())
                CmdCancelar_Click();
        });
    }
    exec();
}

// The index must equal CmbSearch's size, which Encolumnar keeps by creating boxes in ascending
// order. NoInsert keeps typed text out of the item list. Both typing and picking an entry call
// CmbSearch_Change with the box's index.
QComboBox* Lib_FrmCons3::crearBusqueda(int indice)
{
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch_%1").arg(indice));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setMinimumWidth(anchoMinimoBusqueda(caja));
    caja->installEventFilter(this);
    caja->lineEdit()->installEventFilter(this);
    connect(caja, &QComboBox::editTextChanged, this, [this, indice] { CmbSearch_Change(indice); });
    connect(caja, &QComboBox::textActivated, this, [this, indice] { CmbSearch_Change(indice); });
    CmbSearch.append(caja);
    return caja;
}

void Lib_FrmCons3::Form_Load()
{
    Pasos paso(errorLoad);
    Recordset rs;
    // Rows are coloured only when "articulos" occurs anywhere in the statement, in any case.
    if (!paso([&] { m_esArticulos = SQL.contains(QLatin1String("articulos"), Qt::CaseInsensitive); }))
        return;
    if (!paso([&] {
            Valores = QVariantList();
            Cantidades = QVariantList();
            ListView1->clear();
        }))
        return;
    // The trailing space gives the table name an end when it is the last word. With "SELECT * FROM
    // CLIENTES " the first "from" is at 9, the next space after 14 is at 22, and mid(13, 9)
    // trimmed gives "CLIENTES". Without a "from" the name is empty.
    if (!paso([&] { SQL += QLatin1Char(' '); }))
        return;
    if (!paso([&] {
            const int desde = SQL.indexOf(QLatin1String("from"), 0, Qt::CaseInsensitive);
            const int hasta = desde < 0 ? -1 : SQL.indexOf(QLatin1Char(' '), desde + 5);
            m_tablaConsulta = hasta < 0 ? QString() : SQL.mid(desde + 4, hasta - desde - 4).trimmed();
        }))
        return;
    // Only the first load fills m_sqlOriginal; a later load keeps it and updates only m_sqlActual.
    if (!paso([&] {
            if (m_sqlOriginal.isEmpty())
                m_sqlOriginal = SQL;
            m_sqlActual = SQL;
        }))
        return;
    int tope = 0;
    // The label is hidden first and shown after loading only when the rows reach the limit: with a
    // limit of 1,000, 1,000 rows show it and 999 do not.
    if (!paso([&] {
            tope = SentenciaConsulta::tope(SQL);
            mostrarTope(0);
        }))
        return;
    if (!paso([&] { DB_Dll::instance().AbrirRecordset(SQL, rs, nullptr, 0, 1, -1, true); }))
        return;
    // A statement the user gave up on leaves the list empty.
    if (rs.state() != 0) {
        if (!paso([&] { Encolumnar(rs); }))
            return;
        if (!paso([&] { Leer(rs); }))
            return;
        if (!paso([&] {
                if (tope > 0 && ListView1->topLevelItemCount() >= tope)
                    mostrarTope(tope);
            }))
            return;
        if (!paso([&] {
                if (OrdenarPorLwv)
                    ordenar(0, Qt::AscendingOrder);
            }))
            return;
        // Setting the text fires editTextChanged, so the first box's search runs as if typed.
        if (!paso([&] {
                if (!FiltroInicial.trimmed().isEmpty())
                    CmbSearch[0]->setEditText(FiltroInicial);
            }))
            return;
        if (!paso([&] { DB_Dll::instance().CierraRecordset(rs); }))
            return;
    }
    // Saved widths come before CalcularAncho, which only widens, so a saved width never cuts a
    // title or leaves a box too narrow to type in.
    if (!paso([&] { aplicarAnchosGuardados(); }))
        return;
    if (!paso([&] { CalcularAncho(); }))
        return;
    paso([&] { Utiles::PrepararVentana(this, 0); });
}

// Setting the column count to zero drops the old headers. Each column's starting width is its
// defined size, at most 60 characters, measured as that many X's. A negative size counts as zero.
void Lib_FrmCons3::Encolumnar(Recordset& rs)
{
    try {
        ListView1->setColumnCount(0);
        const bool preciosConNombre = SQL.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive)
            || SQL.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
        const int columnas = rs.fieldCount();
        QStringList titulos;
        QList<int> anchos;
        QList<bool> numericas;
        for (int i = 0; i < columnas; ++i) {
            Field& campo = rs.field(i);
            const int caracteres = qMin(campo.definedSize(), AnchoMaximoColumna);
            // Boxes are reused by position. Each box is chained into the tab order after the one
            // before and keeps its column name in the "Columna" property.
            QComboBox* caja = i < CmbSearch.size() ? CmbSearch[i] : crearBusqueda(i);
            if (i > 0)
                QWidget::setTabOrder(CmbSearch[i - 1], caja);
            caja->setProperty("Columna", campo.name());
            caja->setVisible(true);
            QString titulo = campo.name();
            const QString nombre = campo.name().toUpper();
            // With either price table in the statement, "Precio3" takes its title from setting
            // NOM_PCLASE3. "PRECIO9" and "PRECIOS" keep their names.
            if (preciosConNombre && nombre.size() == 7 && nombre.startsWith(QLatin1String("PRECIO"))
                && nombre.at(6) >= QLatin1Char('1') && nombre.at(6) <= QLatin1Char('8'))
                titulo = ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + nombre.at(6));
            titulos << titulo;
            numericas << ComparacionTextos::esTipoNumerico(campo.type());
            anchos << fontMetrics().horizontalAdvance(QString(qMax(caracteres, 0), QLatin1Char('X')));
        }
        // Boxes of columns that a new statement no longer has stay out of sight.
        for (int i = columnas; i < CmbSearch.size(); ++i)
            CmbSearch[i]->setVisible(false);
        ListView1->setHeaderLabels(titulos);
        for (int i = 0; i < anchos.size(); ++i) {
            ListView1->setColumnWidth(i, anchos[i]);
            ListView1->headerItem()->setData(i, RolNumerica, numericas[i]);
        }
    } catch (const AppError& e) {
        // The error is shown here rather than passed to Form_Load's step, so the load goes on.
        Prompts::MsgBox(e.description, Vb::OKOnly);
    }
}

QVariant Lib_FrmCons3::colorFila(Recordset& rs) const
{
    try {
        const double pp = Utiles::ValorNumerico(Utiles::SinNuloTexto(rs.value(QStringLiteral("PUNTOPEDIDO"))));
        const double st = Utiles::ValorNumerico(Utiles::SinNuloTexto(rs.value(QStringLiteral("Stock"))));
        // With a reorder point of 0 and a stock of 5 the row takes StkNivel1.
        return ColorStock::nivel(pp, st, {StkNivel1, StkNivel2, StkNivel3, StkNivel4});
    } catch (const AppError& e) {
        // A statement without the stock columns shows its rows uncoloured.
        if (e.number == ErrNum::ItemNotFound)
            return QVariant();
        // Any other error reaches Leer's step, which stops reading rows.
        throw;
    }
}

QString Lib_FrmCons3::valorDevuelto(Recordset& rs) const
{
    try {
        return Utiles::SinNuloTexto(rs.value(CampoDevuelto)).trimmed();
    } catch (const AppError& e) {
        // A returned column that the statement lacks checks no row.
        if (e.number == ErrNum::ItemNotFound)
            return QString();
        throw;
    }
}

void Lib_FrmCons3::ordenar(int columna, Qt::SortOrder orden)
{
    // The rows compare by the column the header names as sorted.
    ListView1->header()->setSortIndicator(columna, orden);
    ListView1->sortItems(columna, orden);
}

void Lib_FrmCons3::mostrarTope(int tope)
{
    // More rows may match than the statement lets through: a search (F5) reaches them.
    LblTope->setText(tope > 0 ? QStringLiteral("Se muestran las primeras %1 filas: escriba para buscar").arg(tope)
                              : QString());
    LblTope->setVisible(tope > 0);
    // The label sits under the scroll bar, so the layout is redone whenever it shows or hides.
    Form_Resize();
}

void Lib_FrmCons3::Leer(Recordset& rs)
{
    // An empty result returns before updates are turned off.
    if (rs.eof())
        return;
    Pasos paso(errorLoad);
    // Colours need the setting "SI" and an articles statement. colorFila still runs for every
    // articles row, so its errors can stop the load even with colours off.
    const bool conColores = MuestraStock.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0 && m_esArticulos;
    const int columnas = rs.fieldCount();
    QList<QTreeWidgetItem*> filas;
    // The list is drawn once, when every row is in.
    ListView1->setUpdatesEnabled(false);
    while (!rs.eof()) {
        const bool seguir = paso([&] {
            const QVariant color = m_esArticulos ? colorFila(rs) : QVariant();
            auto* fila = new FilaConsulta;
            filas << fila;
            fila->setText(0, Utiles::SinNuloTexto(rs.field(0).value()).trimmed());
            if (CheckBoxes) {
                bool marcada = false;
                if (!CampoDevuelto.trimmed().isEmpty()) {
                    const QString valor = valorDevuelto(rs);
                    // ValoresDefault is searched as text, ignoring case: with "A10,A20" a row
                    // returning "A20" starts checked. Without a returned column no row is checked.
                    marcada = !valor.isEmpty() && ValoresDefault.contains(valor, Qt::CaseInsensitive);
                }
                fila->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
            }
            for (int k = 1; k < columnas; ++k)
                fila->setText(k, Utiles::FormatoCodigo(Utiles::SinNuloTexto(rs.field(k).value())));
            if (conColores && !VbText::str(color).trimmed().isEmpty()) {
                const QColor tinta = ColorStock::color(color);
                QFont negrita = ListView1->font();
                negrita.setBold(true);
                for (int k = 0; k < columnas; ++k) {
                    fila->setForeground(k, tinta);
                    fila->setFont(k, negrita);
                }
            }
        });
        // A failing row or move ends the loop, but the rows made so far are still added below.
        if (!seguir)
            break;
        if (!paso([&] { rs.moveNext(); }))
            break;
    }
    // The rows are added in one call, and the tree takes them over.
    ListView1->addTopLevelItems(filas);
    ListView1->setUpdatesEnabled(true);
}

void Lib_FrmCons3::aplicarAnchosGuardados()
{
    // Without the file, every column keeps the width Encolumnar gave it.
    const QString archivo = MascaraConsultas::ubicar(Utiles::AgregarSeparador(ProgramFolder::path())
                                                     + QStringLiteral("CONSULTASLEN.BXD"));
    if (archivo.isEmpty())
        return;
    const QList<double> anchos = AnchosConsulta::leer(archivo, m_tablaConsulta, ListView1->columnCount());
    for (int i = 0; i < anchos.size(); ++i) {
        if (anchos[i] < 0)
            continue;
        // Saved widths are in twips; entries of -1 are skipped. The boxes moved here are placed
        // again by CalcularAncho right after.
        ListView1->setColumnWidth(i, px(anchos[i]));
        if (i < CmbSearch.size()) {
            CmbSearch[i]->move(ListView1->x() + ListView1->header()->sectionPosition(i), CmbSearch[i]->y());
            CmbSearch[i]->resize(px(anchos[i]), CmbSearch[i]->height());
        }
    }
}

int Lib_FrmCons3::anchoMinimoColumna(int columna) const
{
    // The whole title, and a search box in which one can still type.
    const int titulo = ListView1->header()->sectionSizeHint(columna);
    const int caja = columna < CmbSearch.size() ? CmbSearch[columna]->minimumWidth() : 0;
    // A box is 50 twips narrower than its column.
    return qMax(titulo, caja + int(std::ceil(50.0 / Tw)));
}

void Lib_FrmCons3::CalcularAncho()
{
    QHeaderView* cabecera = ListView1->header();
    // Columns are only widened, never narrowed, so saved and starting widths above the minimum
    // stay.
    for (int i = 0; i < ListView1->columnCount(); ++i)
        ListView1->setColumnWidth(i, qMax(ListView1->columnWidth(i), anchoMinimoColumna(i)));
    double total = 0;
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        const double ancho = twips(ListView1->columnWidth(i));
        if (i < CmbSearch.size()) {
            QComboBox* caja = CmbSearch[i];
            // Each box starts over its column, counting the list's frame, and is 50 twips narrower
            // than it.
            caja->setGeometry(ListView1->x() + ListView1->frameWidth() + cabecera->sectionPosition(i), 0,
                              qMax(0, px(ancho - 50)), caja->sizeHint().height());
        }
        total += ancho;
    }
    // Take columns totalling 6,000 twips. The list is 6,360 twips wide, and so is the panel. The
    // scroll maximum is int((6,360 + 480) × 0.6) = 4,104. Past 32,700 twips of panel, the maximum
    // is 32,700 itself.
    const double anchoLista = total + 360;
    const double anchoPanel = std::round(total) + 360;
    ListView1->resize(px(anchoLista), ListView1->height());
    picFields->resize(px(anchoPanel), picFields->height());
    HScroll1->resize(px(total), HScroll1->height());
    HScroll1->setMaximum(anchoPanel <= MaximoScroll ? int((anchoPanel + 480) * 0.6) : MaximoScroll);

    const QScreen* pantalla = screen();
    // Without a screen the test below holds, giving a window of anchoLista - 120 twips.
    const double anchoPantalla = pantalla ? twips(pantalla->availableGeometry().width()) : anchoLista + 360;
    // On a screen 19,200 twips wide, a list of 6,360 gives 6,720, which is below it, so the window
    // is 6,640 twips.
    const double anchoVentana = anchoLista + 360 >= anchoPantalla ? anchoPantalla - 480 : anchoLista + 280;
    // A list of few narrow columns still shows the buttons whole.
    resize(qMax(px(anchoVentana), Frame1->width() + px(240)), height());
    Form_Resize();
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Lib_FrmCons3::Form_Resize()
{
    // Sizes are worked in twips and turned into pixels at the end; the qMax calls keep a small
    // window from giving negative sizes.
    const double alto = twips(height());
    const double ancho = twips(width());
    const double altoMarco = twips(Frame1->height());
    const double altoPanel = alto - altoMarco - 480;
    const int arriba = CmbSearch[0]->sizeHint().height() + 2;
    picFields->setGeometry(picFields->x(), 0, qMax(0, px(ancho - 120)), qMax(0, px(altoPanel)));
    // The list starts under the search boxes, at the first box's height plus 2 pixels, and leaves
    // room for the buttons below the panel.
    ListView1->setGeometry(0, arriba, qMax(0, px(ancho - 120 - 20)), qMax(0, px(altoPanel - altoMarco - 600)));
    Frame1->move((width() - Frame1->width()) / 2, qMax(0, px(alto - altoMarco - 420)));
    // The scroll bar sits right under the list it moves.
    HScroll1->setGeometry(0, ListView1->geometry().bottom() + 1, qMax(0, px(ancho - 120)), HScroll1->sizeHint().height());
    HScroll1->raise();
    LblTope->setGeometry(HScroll1->x() + 4, HScroll1->geometry().bottom() + 2, qMax(0, HScroll1->width() - 8),
                         LblTope->sizeHint().height());
}

// The scroll value counts in twips: the panel moves left by that much, with the boxes and the list
// together.
void Lib_FrmCons3::HScroll1_Change(int valor) { picFields->move(-px(valor), picFields->y()); }
