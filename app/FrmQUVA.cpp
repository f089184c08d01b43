// Building the window, the load sequence, the reset and the command buttons.
#include "FrmQUVA.h"
#include "TiposComprobante.h"
#include "Vendedores.h"
#include "CampoFiltro.h"
#include "DB_Dll.h"
#include "EventoProtegido.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "Recordset.h"
#include "UtilBrix.h"
#include "Utiles.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>

FrmQUVA::FrmQUVA(QWidget* parent) : QMainWindow(parent), m_rsTrabajo(std::make_unique<Recordset>())
{
    // conectarEventos reads the buttons, fields and lists that CrearControles makes, so the
    // controls come first.
    CrearControles();
    complementos = ComplementosQUVA::predeterminados();
    conectarEventos();
    if (complementos.prepararGrilla)
        complementos.prepararGrilla(*this);
}

FrmQUVA::~FrmQUVA()
{
    // Hidden while the window is whole, so that the focus leaving its controls reaches
    // handlers that still have a window; then no handler of it runs any more.
    hide();
    // Keys no longer reach Form_KeyDown of a window being destroyed.
    qApp->removeEventFilter(this);
    for (QLineEdit* caja : std::as_const(txtfields)) {
        auto* campo = static_cast<CampoFiltro*>(caja);
        // The callbacks capture this; cleared, a late focus or key event on a field calls nothing.
        campo->alRecibirFoco = nullptr;
        campo->alPerderFoco = nullptr;
        campo->alBajarTecla = nullptr;
        campo->alPresionarTecla = nullptr;
    }
}

void FrmQUVA::conectarEventos()
{
    auto boton = [this](QPushButton* b, const QString& rutina, void (FrmQUVA::*manejador)()) {
        connect(b, &QPushButton::clicked, this,
                [this, rutina, manejador] { EventoProtegido::ejecutar(rutina, [&] { (this->*manejador)(); }); });
    };
    boton(CmdCargar, QStringLiteral("CmdCargar_Click"), &FrmQUVA::CmdCargar_Click);
    boton(CmdGenerar, QStringLiteral("CmdGenerar_Click"), &FrmQUVA::CmdGenerar_Click);
    boton(CmdSincronizar, QStringLiteral("CmdSincronizar_Click"), &FrmQUVA::CmdSincronizar_Click);
    boton(CmdLeer, QStringLiteral("CmdLeer_Click"), &FrmQUVA::CmdLeer_Click);

    connect(UtilBrix1, &UtilBrix::comando, this, [this](const QString& comando) {
        EventoProtegido::ejecutar(QStringLiteral("UtilBrix1_Comando"), [&] { UtilBrix1_Comando(comando); });
    });

    for (QLineEdit* caja : std::as_const(txtfields)) {
        auto* campo = static_cast<CampoFiltro*>(caja);
        // Each field passes its own index i, so one set of handlers serves every field.
        campo->alRecibirFoco = [this](int i) { txtfields_GotFocus(i); };
        campo->alPerderFoco = [this](int i) { txtfields_LostFocus(i); };
        campo->alBajarTecla = [this](int i, int tecla, Qt::KeyboardModifiers shift) {
            return txtfields_KeyDown(i, tecla, shift);
        };
        campo->alPresionarTecla = [this](int i, int tecla) { return txtfields_KeyPress(i, tecla); };
    }

    for (QTreeView* lista : {ListView1, ListView2}) {
        // The list is captured so one handler serves both lists, its routine name built from the
        // list's object name.
        auto clic = [this, lista](int columna) {
            EventoProtegido::ejecutar(lista->objectName() + QStringLiteral("_ColumnClick"),
                                      [&] { ListView_ColumnClick(lista, columna); });
        };
        // The second of two quick clicks arrives as a double click: it is a click too.
        connect(lista->header(), &QHeaderView::sectionClicked, this, clic);
        connect(lista->header(), &QHeaderView::sectionDoubleClicked, this, clic);
    }

    // Every key of the window's controls passes by the window first (Form_KeyDown).
    qApp->installEventFilter(this);
}

bool FrmQUVA::Form_Load(const QString& lineaComandos)
{
    // Before any step: without a connection nothing else runs.
    if (!ModGlobal::IniciarSistema(lineaComandos))
        return false;

    // The remaining steps only prepare the window; a failing one is passed over.
    Pasos paso = Pasos::omitir();
    paso([&] {
        DB_Dll& db = DB_Dll::instance();
        if (complementos.prepararBusqueda)
            complementos.prepararBusqueda(db.gConnString);
    });
    // The geometry is restored before PrepararVentana, which the header says brings the window
    // within its screen.
    paso([&] { restaurarGeometria(); });
    paso([&] { Utiles::PrepararVentana(this, 0); });
    paso([&] { ModGlobal::AsignarIcono(this); });
    paso([&] { Utiles::Restablecer(0); });
    paso([&] { Inicializa(); });
    paso([&] { CargaCpte2(); });
    // After Inicializa, whose Encolumnar gives the lists their columns.
    paso([&] { restaurarOrden(); });
    paso([&] { mostrarUltimasCorridas(); });
    paso([&] { Utiles::AlAbrirVentana(this, QString()); });
    return true;
}

void FrmQUVA::Inicializa()
{
    Pasos paso = Pasos::omitir();
    paso([&] { Generando = false; });
    paso([&] {
        // Set before opening, so TablaActiva names the table the working result set holds.
        TablaActiva = QStringLiteral("V_MV_CPTE");
        AbrirRecordset(TablaActiva);
    });
    paso([&] { DetalleOn(false); });
    paso([&] {
        // 3000 twips are 200 pixels; a 700-pixel grid leaves column 1 700 - 200 - 24 = 476 pixels,
        // never below 0.
        const int columna0 = pixeles(3000);
        MSFlexGrid1->clear();
        MSFlexGrid1->setRowCount(0);
        MSFlexGrid1->setColumnCount(3);
        MSFlexGrid1->setHorizontalHeaderLabels(
            {QStringLiteral("Vendedor"), QStringLiteral("Archivo de Intercambio PALM"), QStringLiteral("IdVendedor")});
        MSFlexGrid1->setColumnWidth(0, columna0);
        MSFlexGrid1->setColumnWidth(1, qMax(0, MSFlexGrid1->width() - columna0 - pixeles(360)));
        MSFlexGrid1->setColumnHidden(2, true);
        MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    });
    paso([&] {
        for (const Vendedores::Vendedor& v : Vendedores::Leer()) {
            const int r = MSFlexGrid1->rowCount();
            MSFlexGrid1->insertRow(r);
            // Column 0 shows code and name; the hidden column 2 keeps the code alone.
            MSFlexGrid1->setItem(r, 0, new QTableWidgetItem(v.id + QLatin1Char(' ') + v.nombre));
            MSFlexGrid1->setItem(r, 2, new QTableWidgetItem(v.id));
            MSFlexGrid1->setItem(r, 1, new QTableWidgetItem(v.carpeta));
        }
        // Emitted once every row is in place.
        emit grillaLlena();
    });
    paso([&] { Encolumnar(ListView1); });
    paso([&] { Encolumnar(ListView2); });
    // Outside a step: no query is shown yet.
    m_filtrosMostrados.reset();
    paso([&] { txtfields[0]->setFocus(); });
    paso([&] {
        for (QLabel* etiqueta : {LblCpte, LblKilos, LblBultos, LblM3, LblImporte})
            etiqueta->setText(QString());
    });
}

void FrmQUVA::AbrirRecordset(const QString& tabla)
{
    // A failure here is shown with the error dialog under this routine's name.
    Pasos paso([](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("AbrirRecordset")); });
    paso([&] {
        DB_Dll& db = DB_Dll::instance();
        // Reads at most one row of the table.
        QString sql = QStringLiteral("SELECT top 1 * FROM ") + tabla;
        db.AbrirRecordset(sql, *m_rsTrabajo, db.gCnn.get(), 2, 3, -1, true);
    });
}

void FrmQUVA::DetalleOn(bool on)
{
    // The fields are enabled whichever way the detail is set.
    for (QLineEdit* campo : std::as_const(txtfields))
        campo->setEnabled(true);
    // On enables toolbar items 1 and 3 and disables 2, 7 and 8; off leaves only item 2 enabled.
    if (on) {
        UtilBrix1->setHabilitado(8, false);
        UtilBrix1->setHabilitado(1, true);
        UtilBrix1->setHabilitado(7, false);
        UtilBrix1->setHabilitado(3, true);
        UtilBrix1->setHabilitado(2, false);
    } else {
        UtilBrix1->setHabilitado(8, false);
        UtilBrix1->setHabilitado(7, false);
        UtilBrix1->setHabilitado(3, false);
        UtilBrix1->setHabilitado(1, false);
        UtilBrix1->setHabilitado(2, true);
    }
}

void FrmQUVA::CargaCpte2()
{
    Pasos paso = Pasos::omitir();
    QList<TiposComprobante::Entrada> tipos;
    // If reading fails, tipos stays empty and the next step still clears the list.
    paso([&] { tipos = TiposComprobante::Leer(); });
    paso([&] {
        LstCpte->clear();
        for (const TiposComprobante::Entrada& t : std::as_const(tipos)) {
            LstCpte->addItem(t.texto);
            LstCpte->item(LstCpte->count() - 1)->setSelected(t.elegida);
        }
    });
}

void FrmQUVA::CmdCargar_Click()
{
    DetalleOn(true);
    // Not generating, so CargarClientes only loads the lists.
    Generando = false;
    CargarClientes();
}

void FrmQUVA::CmdGenerar_Click()
{
    if (!complementos.escritorIntercambio) {
        mostrarNoDisponible(QStringLiteral("La generación de la información para las Palm"));
        return;
    }
    Generando = true;
    // Back to False however the run ends.
    struct Bandera {
        bool& valor;
        ~Bandera() { valor = false; }
    } bandera{Generando};
    // Results of an earlier run are dropped. Any the run leaves are taken out with exchange,
    // leaving m_generacion null, and shown.
    m_generacion.reset();
    CargarClientes();
    if (m_generacion)
        terminarGeneracion(*std::exchange(m_generacion, nullptr));
}

void FrmQUVA::CmdSincronizar_Click()
{
    Prompts::MsgBox(QStringLiteral("Debe Conectar la Palm a la PC y seleccionar la opcion HOTSYNC desde la PALM"),
                    Vb::OKOnly + Vb::Information, QStringLiteral("Atencion!"));
}

void FrmQUVA::CmdLeer_Click()
{
    if (!complementos.cargarNovedades) {
        mostrarNoDisponible(QStringLiteral("La lectura de la información de las Palm"));
        return;
    }
    // Cleared first; anotarImportacion fills it during the import, and terminarImportacion gets
    // nullopt when nothing was noted.
    m_importacion.reset();
    complementos.cargarNovedades(*this);
    terminarImportacion(std::exchange(m_importacion, std::nullopt));
}

void FrmQUVA::mostrarNoDisponible(const QString& rutina)
{
    Prompts::MsgBox(rutina + QStringLiteral(" no está disponible todavía en esta versión del sistema."),
                    Vb::OKOnly + Vb::Information, QStringLiteral("Aviso al Operador"));
}

QString FrmQUVA::NombreArchivo(const QString& Vendedor) const
{
    // The setting is keyed by the trimmed seller: " 12 " reads QUVA_Vdor_12, and CLIENTES.TXT
    // follows the folder and its separator.
    return Utiles::AgregarSeparador(ModGlobal::Cfg(QStringLiteral("QUVA_Vdor_") + Vendedor.trimmed()))
        + QStringLiteral("CLIENTES.TXT");
}

QString FrmQUVA::NombreArchivoDet(const QString& Vendedor) const
{
    return Utiles::AgregarSeparador(ModGlobal::Cfg(QStringLiteral("QUVA_Vdor_") + Vendedor.trimmed()))
        + QStringLiteral("DETALLE.TXT");
}

void FrmQUVA::closeEvent(QCloseEvent* event)
{
    // m_descargada keeps Form_Unload to one run; the close is accepted even when it fails.
    if (!m_descargada)
        EventoProtegido::ejecutar(QStringLiteral("Form_Unload"), [this] { Form_Unload(); });
    event->accept();
}
