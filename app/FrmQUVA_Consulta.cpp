// The voucher query: the two passes over the pending and delivered vouchers, the rows
// of both lists, their sorting and the totals.
#include "Comprobante.h"
#include "ConsultaComprobantes.h"
#include "Controles.h"
#include "DB_Dll.h"
#include "EscritorIntercambio.h"
#include "EventoProtegido.h"
#include "FiltrosConsulta.h"
#include "FrmQUVA.h"
#include "IntercambioEscritor.h"
#include "LimiteMemoriaSqlite.h"
#include "ModGlobal.h"
#include "ModeloLista.h"
#include "Pasos.h"
#include "Progreso.h"
#include "Prompts.h"
#include "Recordset.h"
#include "TotalesConsulta.h"
#include "Utiles.h"
#include <QButtonGroup>
#include <QDate>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>
#include <optional>

namespace {
// Rows made during a run reach the list in batches of this size.
constexpr int FilasPorLote = 5000;
// The number columns: right-aligned, ordered by value.
constexpr int ColumnaImporte = 5;
constexpr int ColumnaCantidad = 6;
}  // namespace

FiltrosConsulta FrmQUVA::LeerFiltros()
{
    auto campo = [this](const char* dataField) {
        const int i = Controles::IndiceCampo(QString::fromLatin1(dataField), txtfields);
        if (i < 0)
            throw AppError(ErrNum::ItemNotFound, QStringLiteral("No existe el campo ") + QString::fromLatin1(dataField),
                           objectName());
        return txtfields[i];
    };
    FiltrosConsulta f;
    f.clienteDesde = campo("CLIENTE_DESDE")->text().trimmed();
    f.clienteHasta = campo("CLIENTE_HASTA")->text().trimmed();
    f.vendedorDesde = Utiles::FormatoCodigo(campo("VENDEDOR_DESDE")->text().trimmed(), 4);
    f.vendedorHasta = Utiles::FormatoCodigo(campo("VENDEDOR_HASTA")->text().trimmed(), 4);
    QLineEdit* desde = campo("FECHA_DESDE");
    // Without a first date the query starts today.
    if (desde->text().trimmed().isEmpty())
        desde->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    f.fechaDesde = desde->text().trimmed();
    f.fechaHasta = campo("FECHA_HASTA")->text().trimmed();
    f.tipos = FComprobantes(false);
    f.orden = grupoOrden->checkedId();
    return f;
}

QString FrmQUVA::FComprobantes(bool ParaCrystal) const
{
    QStringList elegidas;
    for (int i = 0; i < LstCpte->count(); ++i) {
        if (LstCpte->item(i)->isSelected())
            elegidas.append(LstCpte->item(i)->text());
    }
    return FiltrosConsulta::FComprobantes(elegidas, ParaCrystal);
}

long FrmQUVA::TotalBultos(const QString& Tc, const QString& IdComprobante)
{
    return Comprobante::TotalBultos(Tc, IdComprobante);
}

ModeloLista* FrmQUVA::modelo(const QTreeView* lista)
{
    return static_cast<ModeloLista*>(lista->model());
}

void FrmQUVA::Encolumnar(QTreeView* lista)
{
    ItemActual = -1;
    QStringList encabezados;
    for (const Comprobante::Columna& c : Comprobante::columnas())
        encabezados.append(c.encabezado);
    modelo(lista)->encolumnar(encabezados, {ColumnaImporte, ColumnaCantidad});
    const QFontMetrics medida(font());
    for (int i = 0; i < encabezados.size(); ++i)
        lista->setColumnWidth(i, medida.horizontalAdvance(QString(Comprobante::columnas()[i].letras, QLatin1Char('X'))));
}

void FrmQUVA::CargarList2(Recordset& rs)
{
    const FilaComprobante fila = Comprobante::filaEntregada(rs);
    // A voucher already listed is not listed twice.
    Pasos::omitir()([&] { agregarFila(ListView2, fila.clave, fila.celdas, false); });
}

FrmQUVA::OrdenLista& FrmQUVA::orden(const QTreeView* lista)
{
    return lista == ListView1 ? m_orden1 : m_orden2;
}

bool FrmQUVA::agregarFila(QTreeView* lista, const QString& clave, const QStringList& celdas, bool conTilde)
{
    ModeloLista* m = modelo(lista);
    if (!m->agregar(clave, celdas, conTilde))
        return false;
    ItemActual = m->filas() - 1;
    if (!m_acumularFilas || m->filas() - m->rowCount() >= FilasPorLote)
        volcarFilas(lista);
    return true;
}

void FrmQUVA::volcarFilas(QTreeView* lista)
{
    modelo(lista)->mostrar();
}

void FrmQUVA::ordenarLista(QTreeView* lista)
{
    const OrdenLista& o = orden(lista);
    modelo(lista)->ordenar(o.columna, o.orden);
    lista->header()->setSortIndicator(o.columna, o.orden);
}

void FrmQUVA::ajustarColumnas(QTreeView* lista)
{
    const ModeloLista* m = modelo(lista);
    // What the view's delegate asks of the style for a cell, for the widest text only.
    QStyleOptionViewItem celda;
    celda.initFrom(lista);
    celda.font = lista->font();
    celda.fontMetrics = lista->fontMetrics();
    celda.widget = lista;
    const QFontMetrics medida(font());
    for (int c = 0; c < m->columnCount(); ++c) {
        celda.features = QStyleOptionViewItem::HasDisplay;
        if (c == 0 && lista == ListView1)
            celda.features |= QStyleOptionViewItem::HasCheckIndicator;
        int texto = 0;
        for (const QString& candidato : m->masAnchos(c)) {
            celda.text = candidato;
            texto = std::max(texto,
                             lista->style()->sizeFromContents(QStyle::CT_ItemViewItem, &celda, QSize(), lista).width());
        }
        const int disenada = medida.horizontalAdvance(QString(Comprobante::columnas()[c].letras, QLatin1Char('X')));
        const int titulo = lista->header()->sectionSizeHint(c);
        lista->setColumnWidth(c, std::max({texto, disenada, titulo}));
    }
}

void FrmQUVA::ListView_ColumnClick(QTreeView* lista, int columna)
{
    OrdenLista& o = orden(lista);
    o.columna = columna;
    o.orden = o.orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ordenarLista(lista);
}

void FrmQUVA::ListView1_Espacio()
{
    const QModelIndex actual = ListView1->currentIndex();
    if (!actual.isValid())
        return;
    const QModelIndex tilde = actual.siblingAtColumn(0);
    const bool tildada = tilde.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    modelo(ListView1)->setData(tilde, tildada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// What a run of the voucher query hands to the window: rows to the two lists, in
// batches while the run lasts, and the totals to their labels.
class DestinoVentana : public DestinoConsulta {
public:
    // soloPendientes: the pending list and the totals are filled again, the delivered
    // list keeps what it shows.
    explicit DestinoVentana(FrmQUVA& ventana, bool soloPendientes = false)
        : w(ventana), m_soloPendientes(soloPendientes)
    {
        w.m_acumularFilas = true;
    }
    ~DestinoVentana() override
    {
        w.m_acumularFilas = false;
        mostrarHastaAhora();
        w.ajustarColumnas(w.ListView1);
        w.ajustarColumnas(w.ListView2);
    }
    void vaciar() override
    {
        w.Encolumnar(w.ListView1);
        if (!m_soloPendientes)
            w.Encolumnar(w.ListView2);
    }
    void pendiente(const FilaComprobante& fila) override { w.agregarFila(w.ListView1, fila.clave, fila.celdas, true); }
    void entregado(const FilaComprobante& fila) override
    {
        if (!m_soloPendientes)
            w.agregarFila(w.ListView2, fila.clave, fila.celdas, false);
    }
    void mostrarHastaAhora() override
    {
        w.volcarFilas(w.ListView1);
        w.volcarFilas(w.ListView2);
    }
    void ordenar() override
    {
        w.ordenarLista(w.ListView1);
        w.ordenarLista(w.ListView2);
    }
    void totales(const TotalesConsulta& t) override
    {
        w.LblCpte->setText(t.textoComprobantes());
        w.LblKilos->setText(t.textoKilos());
        w.LblBultos->setText(t.textoBultos());
        w.LblM3->setText(t.textoM3());
        w.LblImporte->setText(t.textoImporte());
    }

private:
    FrmQUVA& w;
    bool m_soloPendientes;
};

namespace {
// What SQLite may keep while the lists fill, which hold every row (some 80 MB for a
// quarter of a million vouchers); its own cache would add 32 MB more.
constexpr qint64 kMemoriaSqliteListando = 8 * 1024 * 1024;

QSqlDatabase conexionListas()
{
    DB_Dll& db = DB_Dll::instance();
    return db.gCnn ? db.gCnn->database() : QSqlDatabase();
}
}  // namespace

void FrmQUVA::CargarClientes()
{
    // A date that does not exist is refused before anything is emptied or selected.
    QString error;
    EventoProtegido::ejecutar(QStringLiteral("Cargar Clientes"), [&] { error = LeerFiltros().errorFechas(); });
    if (!error.isEmpty()) {
        Prompts::MsgBox(error, Vb::OKOnly + Vb::Exclamation, QStringLiteral("Atención"));
        return;
    }
    DestinoVentana destino(*this);
    std::unique_ptr<EscritorIntercambio> escritor;
    if (Generando) {
        if (!complementos.escritorIntercambio)
            return;
        escritor = complementos.escritorIntercambio(*this);
        // The closing message reads what the writer did for each seller.
        if (const auto* intercambio = dynamic_cast<const IntercambioEscritor*>(escritor.get()))
            m_generacion = intercambio->resultados();
    }
    ConsultaComprobantes consulta(FiltrosConsulta(), TablaActiva, destino, escritor.get());
    consulta.leerFiltros = [this] {
        const FiltrosConsulta f = LeerFiltros();
        // Generating lists nothing: the lists keep the query they show.
        if (!Generando)
            m_filtrosMostrados = f;
        return f;
    };
    // The lists keep every row in memory: SQLite's page cache gives way to them meanwhile.
    std::optional<LimiteMemoriaSqlite> limite;
    if (!Generando)
        limite.emplace(kMemoriaSqliteListando, conexionListas());
    consulta.ejecutar();
}

void FrmQUVA::ActualizarPendientes()
{
    if (!m_filtrosMostrados || modelo(ListView1)->filas() == 0)
        return;
    // The ticks stay on the vouchers that are still pending.
    QSet<QString> tildados;
    for (int i = 0; i < modelo(ListView1)->filas(); ++i) {
        if (modelo(ListView1)->fila(i).tilde == FilaLista::Tilde::Con)
            tildados.insert(modelo(ListView1)->fila(i).clave());
    }
    {
        DestinoVentana destino(*this, true);
        const LimiteMemoriaSqlite limite(kMemoriaSqliteListando, conexionListas());
        ConsultaComprobantes(*m_filtrosMostrados, TablaActiva, destino).ejecutar();
    }
    ModeloLista* m = modelo(ListView1);
    for (int i = 0; i < m->rowCount() && !tildados.isEmpty(); ++i) {
        const QModelIndex tilde = m->index(i, 0);
        if (tildados.contains(tilde.data(Qt::UserRole).toString()))
            m->setData(tilde, Qt::Checked, Qt::CheckStateRole);
    }
}
