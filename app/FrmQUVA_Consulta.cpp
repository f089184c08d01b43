// The voucher query: the two passes over the pending and delivered vouchers, the rows
// of both lists, their sorting and the totals.
#include "Comprobante.h"
#include "Controles.h"
#include "DB_Dll.h"
#include "EscritorIntercambio.h"
#include "EventoProtegido.h"
#include "FilaLista.h"
#include "FiltrosConsulta.h"
#include "FrmQUVA.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Progreso.h"
#include "Prompts.h"
#include "Recordset.h"
#include "TotalesConsulta.h"
#include "Utiles.h"
#include <QButtonGroup>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {
// Rows made during a run reach the list in batches of this size.
constexpr int FilasPorLote = 5000;

QString texto(Recordset& rs, const char* campo)
{
    return Utiles::SinNuloTexto(rs.value(QString::fromLatin1(campo)));
}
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

void FrmQUVA::Encolumnar(QTreeWidget* lista)
{
    EstadoLista& e = estado(lista);
    qDeleteAll(e.porAgregar);
    e.porAgregar.clear();
    e.claves.clear();
    ItemActual = nullptr;
    lista->clear();
    lista->setColumnCount(0);
    QStringList encabezados;
    for (const Comprobante::Columna& c : Comprobante::columnas())
        encabezados.append(c.encabezado);
    lista->setHeaderLabels(encabezados);
    const QFontMetrics medida(font());
    for (int i = 0; i < encabezados.size(); ++i)
        lista->setColumnWidth(i, medida.horizontalAdvance(QString(Comprobante::columnas()[i].letras, QLatin1Char('X'))));
}

void FrmQUVA::CargarList2(Recordset& rs)
{
    // Each step is passed over when it fails: a cell that cannot be read stays empty.
    Pasos paso = Pasos::omitir();
    QString clave;
    long bultos = 0;
    paso([&] { clave = Comprobante::clave(rs); });
    paso([&] { bultos = TotalBultos(texto(rs, "Tc"), texto(rs, "IdComprobante")); });
    QStringList celdas;
    paso([&] { celdas = Comprobante::celdas(rs, bultos); });
    // A voucher already listed is not listed twice.
    paso([&] { agregarFila(ListView2, clave, celdas, false); });
}

FrmQUVA::EstadoLista& FrmQUVA::estado(QTreeWidget* lista)
{
    return lista == ListView1 ? m_lista1 : m_lista2;
}

bool FrmQUVA::agregarFila(QTreeWidget* lista, const QString& clave, const QStringList& celdas, bool conTilde)
{
    EstadoLista& e = estado(lista);
    if (e.claves.contains(clave))
        return false;
    auto* fila = new FilaLista(celdas, clave);
    if (conTilde)
        fila->setCheckState(0, Qt::Unchecked);
    e.claves.insert(clave);
    e.porAgregar.append(fila);
    ItemActual = fila;
    if (!m_acumularFilas || e.porAgregar.size() >= FilasPorLote)
        volcarFilas(lista);
    return true;
}

void FrmQUVA::volcarFilas(QTreeWidget* lista)
{
    EstadoLista& e = estado(lista);
    if (e.porAgregar.isEmpty())
        return;
    lista->addTopLevelItems(e.porAgregar);
    e.porAgregar.clear();
}

void FrmQUVA::ordenarLista(QTreeWidget* lista)
{
    volcarFilas(lista);
    const OrdenLista& o = estado(lista).orden;
    FilaLista::ordenar(lista, o.columna, o.orden);
}

void FrmQUVA::ListView_ColumnClick(QTreeWidget* lista, int columna)
{
    OrdenLista& o = estado(lista).orden;
    o.columna = columna;
    o.orden = o.orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ordenarLista(lista);
}

// One run of the voucher query. Every failure goes to the error dialog: Retry runs
// the step again, Ignore goes on with the next one, any other answer ends the run as a
// confirmed cancel does (rows kept, no sorting, totals of the previous run kept).
struct FrmQUVA::Corrida {
    FrmQUVA& w;
    Pasos pasos;
    TotalesConsulta totales;
    std::unique_ptr<EscritorIntercambio> escritor;
    Recordset rs;
    bool terminada = false;

    explicit Corrida(FrmQUVA& ventana)
        : w(ventana), pasos([](const AppError& e) {
              Progreso::CerrarProgreso();
              return Utiles::MostrarError(e, -1, QStringLiteral("Cargar Clientes"));
          })
    {
    }

    // However the run ends, the rows made so far reach the lists and the exchange file
    // still open is closed.
    ~Corrida()
    {
        w.m_acumularFilas = false;
        w.volcarFilas(w.ListView1);
        w.volcarFilas(w.ListView2);
        if (escritor)
            EventoProtegido::ejecutar(QStringLiteral("Cargar Clientes"), [this] { escritor->cerrar(); });
        EventoProtegido::ejecutar(QStringLiteral("Cargar Clientes"), [] { Progreso::CerrarProgreso(); });
    }

    // Runs one step; false once the run has ended.
    bool paso(const std::function<void()>& accion)
    {
        if (terminada)
            return false;
        if (!pasos(accion))
            terminada = true;
        return !terminada;
    }

    void ejecutar()
    {
        if (!paso([this] {
                if (!w.Generando) {
                    w.Encolumnar(w.ListView1);
                    w.Encolumnar(w.ListView2);
                }
            }))
            return;
        FiltrosConsulta filtros;
        if (!paso([&] { filtros = w.LeerFiltros(); }))
            return;
        if (w.Generando && w.complementos.escritorIntercambio
            && !paso([this] { escritor = w.complementos.escritorIntercambio(w); }))
            return;
        w.m_acumularFilas = true;

        if (!abrir(filtros.sentenciaPendientes(w.TablaActiva)) || !recorrer([this] { return filaPendiente(); }))
            return;
        if (!w.Generando) {
            if (!abrir(filtros.sentenciaEntregados(w.TablaActiva))
                || !recorrer([this] { return paso([this] { w.CargarList2(rs); }); }))
                return;
            if (!paso([this] {
                    w.ordenarLista(w.ListView1);
                    w.ordenarLista(w.ListView2);
                }))
                return;
        }

        if (!paso([] { Progreso::CerrarProgreso(); }))
            return;
        if (escritor) {
            const bool cerrado = paso([this] { escritor->cerrar(); });
            escritor.reset();
            if (!cerrado)
                return;
        }
        if (!paso([this] {
                if (ModGlobal::Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty())
                    totales.usarBultosDeLineas();
            }))
            return;
        paso([this] {
            w.LblCpte->setText(totales.textoComprobantes());
            w.LblKilos->setText(totales.textoKilos());
            w.LblBultos->setText(totales.textoBultos());
            w.LblM3->setText(totales.textoM3());
            w.LblImporte->setText(totales.textoImporte());
        });
    }

    bool abrir(const QString& sentencia)
    {
        if (!paso([] { Progreso::MostrarProgreso(QStringLiteral("Cargando Comprobantes Pendientes..."), true); }))
            return false;
        QString sql = sentencia;
        if (!paso([&] { DB_Dll::instance().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); }))
            return false;
        return paso([] { Progreso::MostrarProgreso(QStringLiteral("Cargando Comprobantes "), true); });
    }

    // Walks the rows of the open result set; false when the run ended on the way.
    bool recorrer(const std::function<bool()>& fila)
    {
        bool hayFilas = false;
        if (!paso([&] { hayFilas = !(rs.bof() && rs.eof()); }))
            return false;
        if (!hayFilas)
            return true;
        if (!paso([this] { rs.moveFirst(); }))
            return false;
        for (;;) {
            // An ignored failure of the end test or of the move ends the walk rather
            // than repeating a row for ever.
            bool fin = true;
            if (!paso([&] { fin = rs.eof(); }))
                return false;
            if (fin)
                return true;
            if (!fila() || !pasoProgreso())
                return false;
            bool movido = false;
            if (!paso([&] {
                    rs.moveNext();
                    movido = true;
                }))
                return false;
            if (!movido)
                return true;
        }
    }

    bool filaPendiente()
    {
        if (!paso([this] { totales.agregar(rs); }))
            return false;
        QString vendedor;
        QString detalle;
        if (!paso([&] {
                vendedor = texto(rs, "IdVendedor").trimmed();
                detalle = w.NombreArchivoDet(vendedor);
            }))
            return false;
        long bultos = 0;
        if (!paso([&] {
                bultos = w.TotalBultos(texto(rs, "Tc"), texto(rs, "IdComprobante"));
                totales.agregarBultosLineas(bultos);
            }))
            return false;
        if (w.Generando)
            return !escritor || paso([&] { escritor->escribir(rs, vendedor, bultos, detalle); });
        QString clave;
        QStringList celdas;
        if (!paso([&] {
                clave = Comprobante::clave(rs);
                celdas = Comprobante::celdas(rs, bultos);
            }))
            return false;
        return paso([&] { w.agregarFila(w.ListView1, clave, celdas, true); });
    }

    // The progress step with its cancel request; false when the user confirmed it.
    bool pasoProgreso()
    {
        bool pidio = false;
        if (!paso([&] {
                bool cancelar = false;
                pidio = Progreso::AvanzarProgreso(cancelar, texto(rs, "Nombre"), texto(rs, "IdComprobante"),
                                                  Utiles::TextoEstado());
            }))
            return false;
        if (!pidio)
            return true;
        // The user decides on what has been loaded so far.
        w.volcarFilas(w.ListView1);
        w.volcarFilas(w.ListView2);
        bool seguir = true;
        if (!paso([&] {
                Progreso::CerrarProgreso();
                const int respuesta = Prompts::MsgBox(QStringLiteral("Proceso Cancelado por el usuario"),
                                                      Vb::YesNo + Vb::Information, QStringLiteral("Atención"));
                seguir = respuesta != Vb::Yes;
                if (seguir)
                    Progreso::MostrarProgreso(QStringLiteral("Cargando Comprobantes Pendintes de Facturar"), true);
            }))
            return false;
        terminada = !seguir;
        return seguir;
    }
};

void FrmQUVA::CargarClientes()
{
    Corrida corrida(*this);
    corrida.ejecutar();
}
