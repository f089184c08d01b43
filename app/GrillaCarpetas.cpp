#include "GrillaCarpetas.h"
#include "Controles.h"
#include "DialogoArchivo.h"
#include "EstadoCarpeta.h"
#include "EventoProtegido.h"
#include "FrmQUVA.h"
#include "IntercambioArchivos.h"
#include "Pasos.h"
#include "Prompts.h"
#include "Utiles.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

namespace {
constexpr int ColumnaCarpeta = 1;
constexpr int ColumnaCodigo = 2;

QString textoCelda(const QTableWidget* grilla, int fila, int columna)
{
    const QTableWidgetItem* celda = grilla->item(fila, columna);
    return celda ? celda->text() : QString();
}

void ponerTexto(QTableWidget* grilla, int fila, int columna, const QString& texto)
{
    if (QTableWidgetItem* celda = grilla->item(fila, columna))
        celda->setText(texto);
    else
        grilla->setItem(fila, columna, new QTableWidgetItem(texto));
}

// The cell's rectangle in the coordinates of the widget that holds the editor.
QRect rectanguloCelda(QTableWidget* grilla, QWidget* destino, int fila, int columna)
{
    const QRect celda = grilla->visualRect(grilla->model()->index(fila, columna));
    return QRect(grilla->viewport()->mapTo(destino, celda.topLeft()), celda.size());
}

// The character code a key gives, as the keyboard sends it to a text box; 0 for keys
// that type nothing (arrows, function keys, Tab, Delete).
int codigoCaracter(const QKeyEvent* tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    // Ctrl with a key (Ctrl+A, Ctrl+C, Ctrl+V...) is the editor's own command; Ctrl+Alt
    // is AltGr, which types characters.
    const Qt::KeyboardModifiers m = tecla->modifiers();
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier))
        return 0;
    const QString texto = tecla->text();
    return texto.isEmpty() || texto.at(0).unicode() < 0x20 ? 0 : texto.at(0).unicode();
}
}  // namespace

GrillaCarpetas* GrillaCarpetas::instalar(FrmQUVA& ventana)
{
    return new GrillaCarpetas(ventana);
}

GrillaCarpetas::GrillaCarpetas(FrmQUVA& ventana) : QObject(&ventana), w(ventana)
{
    QTableWidget* grilla = w.MSFlexGrid1;
    grilla->installEventFilter(this);
    w.TxtEdit->installEventFilter(this);
    connect(grilla, &QTableWidget::cellDoubleClicked, this, [this] {
        EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_DblClick"), [this] { MSFlexGrid1_DblClick(); });
    });
    connect(grilla, &QTableWidget::currentCellChanged, this, [this](int, int, int filaAnterior, int columnaAnterior) {
        EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_LeaveCell"),
                                  [&] { MSFlexGrid1_LeaveCell(filaAnterior, columnaAnterior); });
        EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_RowColChange"), [this] { MSFlexGrid1_RowColChange(); });
    });
    for (QScrollBar* barra : {grilla->verticalScrollBar(), grilla->horizontalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    connect(w.CmdBuscar2, &QPushButton::clicked, this, [this] { CmdBuscar2_Click(); });
    // A folder made usable meanwhile loses its mark when the folders are shown again.
    connect(w.SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        if (w.SSTab1->currentWidget() && w.SSTab1->currentWidget()->isAncestorOf(w.MSFlexGrid1))
            EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_Marcar"), [this] { marcarCarpetas(); });
    });
    connect(&w, &FrmQUVA::grillaLlena, this, [this] {
        EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_Marcar"), [this] { marcarCarpetas(); });
    });
    // Closing the window ends an open edit as leaving the cell would.
    w.installEventFilter(this);
}

GrillaCarpetas::~GrillaCarpetas() = default;

QString GrillaCarpetas::vendedor(int fila) const
{
    return textoCelda(w.MSFlexGrid1, fila, ColumnaCodigo);
}

void GrillaCarpetas::MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int& KeyAscii)
{
    const int fila = MsFlexGrid->currentRow();
    const int columna = MsFlexGrid->currentColumn();
    m_filaEditada = fila;
    m_columnaEditada = columna;
    m_guardada = textoCelda(MsFlexGrid, fila, columna);
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        Edt->setText(textoCelda(MsFlexGrid, fila, columna));
        Edt->setCursorPosition(Edt->text().size());
    } else {
        Edt->setText(QString(QChar(KeyAscii)));
        Edt->setCursorPosition(1);
    }
    Edt->setGeometry(rectanguloCelda(MsFlexGrid, Edt->parentWidget(), fila, columna));
    Edt->raise();
    Edt->show();
    Edt->setFocus();
}

void GrillaCarpetas::EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int& KeyCode, int)
{
    Pasos paso([](const AppError& e) {
        if (e.number == ErrNum::InvalidCall)
            return static_cast<int>(Vb::Ignore);
        return Utiles::MostrarError(e, -1, QStringLiteral("EditKeyCode"));
    });
    // The grid taking the focus back is what copies the text into the cell and hides
    // the editor; it is done here too, for a window that is not the active one.
    const auto volverAGrilla = [&] {
        MsFlexGrid->setFocus();
        if (MsFlexGrid == w.MSFlexGrid1)
            MSFlexGrid1_GotFocus();
    };
    switch (KeyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!paso(volverAGrilla))
            return;
        break;
    case Qt::Key_Escape:
        // The cell keeps the stored folder and nothing is stored: the edit is dropped.
        if (!paso([&] { Edt->hide(); }) || !paso([&] { MsFlexGrid->setFocus(); }))
            return;
        break;
    case Qt::Key_Up:
        if (!paso(volverAGrilla))
            return;
        if (!paso([&] {
                const int fila = MsFlexGrid->currentRow();
                if (fila > 0)
                    MsFlexGrid->setCurrentCell(fila - 1, MsFlexGrid->currentColumn());
            }))
            return;
        break;
    case Qt::Key_Down:
        if (!paso(volverAGrilla))
            return;
        if (!paso([&] {
                const int fila = MsFlexGrid->currentRow();
                if (fila < MsFlexGrid->rowCount() - 1)
                    MsFlexGrid->setCurrentCell(fila + 1, 0);
            }))
            return;
        break;
    default:
        break;
    }
    paso([&] {
        const QRect celda
            = MsFlexGrid->visualRect(MsFlexGrid->model()->index(MsFlexGrid->currentRow(), MsFlexGrid->currentColumn()));
        if (celda.isValid() && celda.bottom() > MsFlexGrid->viewport()->height()) {
            QScrollBar* barra = MsFlexGrid->verticalScrollBar();
            barra->setValue(barra->value() + 1);
        }
    });
}

void GrillaCarpetas::MSFlexGrid1_KeyPress(int KeyAscii)
{
    if (w.MSFlexGrid1->currentColumn() == ColumnaCarpeta)
        MsflexGridEdt(w.MSFlexGrid1, w.TxtEdit, KeyAscii);
}

void GrillaCarpetas::MSFlexGrid1_DblClick()
{
    if (w.MSFlexGrid1->currentColumn() == ColumnaCarpeta) {
        int espacio = 32;
        MsflexGridEdt(w.MSFlexGrid1, w.TxtEdit, espacio);
    }
}

void GrillaCarpetas::MSFlexGrid1_LeaveCell(int fila, int columna)
{
    if (fila < 0 || columna < 0)
        return;
    terminarEdicion();
}

void GrillaCarpetas::MSFlexGrid1_GotFocus()
{
    terminarEdicion();
}

void GrillaCarpetas::terminarEdicion()
{
    if (!w.TxtEdit->isVisible() || m_filaEditada < 0 || m_filaEditada >= w.MSFlexGrid1->rowCount())
        return;
    // Hidden first: the question below takes the focus, which must not end the edit twice.
    const QString texto = w.TxtEdit->text();
    w.TxtEdit->hide();
    ponerTexto(w.MSFlexGrid1, m_filaEditada, m_columnaEditada, texto);
    if (m_columnaEditada == ColumnaCarpeta)
        guardarCarpeta(m_filaEditada, texto, m_guardada);
}

void GrillaCarpetas::guardarCarpeta(int fila, const QString& carpeta, const QString& anterior)
{
    if (carpeta == anterior) {
        marcar(fila);
        return;
    }
    const QString problema = carpeta.trimmed().isEmpty() ? QString() : EstadoCarpeta::Problema(carpeta);
    if (!problema.isEmpty()) {
        const QString pregunta = problema + QStringLiteral(": la Palm del vendedor ") + vendedor(fila).trimmed()
            + QStringLiteral(" no recibirá ni devolverá archivos por ella.\n¿Guardarla de todos modos?");
        if (Prompts::MsgBox(pregunta, Vb::YesNo + Vb::Exclamation + Vb::DefaultButton2, QStringLiteral("Atención"))
            != Vb::Yes) {
            ponerTexto(w.MSFlexGrid1, fila, ColumnaCarpeta, anterior);
            marcar(fila);
            return;
        }
    }
    IntercambioArchivos::GuardarCarpeta(vendedor(fila), carpeta);
    marcar(fila);
}

void GrillaCarpetas::marcarCarpetas()
{
    for (int fila = 0; fila < w.MSFlexGrid1->rowCount(); ++fila)
        marcar(fila);
}

void GrillaCarpetas::marcar(int fila)
{
    QTableWidgetItem* celda = w.MSFlexGrid1->item(fila, ColumnaCarpeta);
    if (!celda)
        return;
    const QString carpeta = celda->text().trimmed();
    const QString problema = carpeta.isEmpty() ? QString() : EstadoCarpeta::Problema(carpeta);
    if (problema.isEmpty()) {
        celda->setData(Qt::DecorationRole, QVariant());
        celda->setData(Qt::ForegroundRole, QVariant());
        celda->setToolTip(QString());
        return;
    }
    celda->setIcon(w.MSFlexGrid1->style()->standardIcon(QStyle::SP_MessageBoxWarning));
    celda->setForeground(QColor(160, 0, 0));
    celda->setToolTip(problema + QStringLiteral(": la Palm de este vendedor no recibirá ni devolverá archivos."));
}

void GrillaCarpetas::MSFlexGrid1_RowColChange()
{
    QTableWidget* grilla = w.MSFlexGrid1;
    QPushButton* boton = w.CmdBuscar2;
    Pasos paso(
        [](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("MSFlexGrid1_RowColChange")); });
    if (grilla->currentColumn() == ColumnaCarpeta) {
        QRect celda;
        if (!paso(
                [&] { celda = rectanguloCelda(grilla, boton->parentWidget(), grilla->currentRow(), ColumnaCarpeta); }))
            return;
        if (!paso([&] {
                // At the right end of the folder's cell, inside the grid's visible part
                // (never over its scroll bar or past its edge).
                const QPoint vista = grilla->viewport()->mapTo(boton->parentWidget(), QPoint(0, 0));
                const int derecha = std::min(celda.right(), vista.x() + grilla->viewport()->width() - 1);
                const int ancho = std::max(boton->fontMetrics().horizontalAdvance(boton->text()) + 12, celda.height());
                boton->setGeometry(derecha - ancho + 1, celda.top(), ancho, celda.height());
            }))
            return;
        if (!paso([&] {
                boton->raise();
                boton->show();
            }))
            return;
    } else {
        paso([&] { boton->hide(); });
    }
}

void GrillaCarpetas::MSFlexGrid1_Scroll()
{
    w.CmdBuscar2->hide();
}

int GrillaCarpetas::TxtEdit_KeyPress(int KeyAscii)
{
    // Nothing is stored while typing: the edit is stored when it ends, and Escape must
    // leave the stored folder as it was.
    return Controles::FiltrarTecla(w.TxtEdit, KeyAscii);
}

void GrillaCarpetas::CmdBuscar2_Click()
{
    // A cancelled dialog, or any other failure, leaves the cell as it was.
    try {
        if (!m_dialogo)
            m_dialogo = std::make_unique<DialogoArchivo>(&w);
        QTableWidget* grilla = w.MSFlexGrid1;
        const QList<QTableWidgetSelectionRange> rangos = grilla->selectedRanges();
        const int fila = rangos.isEmpty() ? grilla->currentRow() : rangos.last().bottomRow();
        if (fila < 0)
            return;
        // An edit still open is ended first: the dialog starts from what the seller has.
        terminarEdicion();
        const QString anterior = textoCelda(grilla, fila, ColumnaCarpeta);
        m_dialogo->CarpetaInicial(anterior);
        m_dialogo->FiltroArchivos(QStringLiteral("*.*"));
        m_dialogo->TituloDialogo(QStringLiteral("Buscar Archivos"));
        m_dialogo->OpcionDialogo(1);
        m_dialogo->IndicadorDialogo(true);
        m_dialogo->MostrarAbrir();
        const QString ruta = m_dialogo->ArchivoElegido();
        if (ruta.isEmpty())
            return;
        ponerTexto(grilla, fila, ColumnaCarpeta, ruta);
        // The folder shown must also be the one the exchange uses and the next start shows.
        guardarCarpeta(fila, ruta, anterior);
    } catch (...) {
    }
}

bool GrillaCarpetas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == &w) {
        if (evento->type() == QEvent::Close)
            EventoProtegido::ejecutar(QStringLiteral("TxtEdit_LostFocus"), [this] { terminarEdicion(); });
        return false;
    }
    if (objeto == w.MSFlexGrid1)
        return teclaEnGrilla(evento);
    if (objeto == w.TxtEdit)
        return teclaEnEditor(evento);
    return false;
}

bool GrillaCarpetas::teclaEnGrilla(QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_GotFocus"), [this] { MSFlexGrid1_GotFocus(); });
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int codigo = codigoCaracter(static_cast<QKeyEvent*>(evento));
    if (codigo == 0)
        return false;  // navigation stays with the grid
    EventoProtegido::ejecutar(QStringLiteral("MSFlexGrid1_KeyPress"), [&] { MSFlexGrid1_KeyPress(codigo); });
    // A character never searches the grid: only column 1 reacts to it.
    return true;
}

bool GrillaCarpetas::teclaEnEditor(QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // Tab or a click elsewhere ends the edit as Enter does; another window coming to
        // the front (a message, another program) leaves it open.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            EventoProtegido::ejecutar(QStringLiteral("TxtEdit_LostFocus"), [this] { terminarEdicion(); });
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    int keyCode = tecla->key();
    EventoProtegido::ejecutar(QStringLiteral("EditKeyCode"), [&] {
        EditKeyCode(w.MSFlexGrid1, w.TxtEdit, keyCode, static_cast<int>(tecla->modifiers()));
    });
    const bool navegacion = keyCode == Qt::Key_Up || keyCode == Qt::Key_Down;
    const int codigo = codigoCaracter(tecla);
    if (codigo == 0)
        return navegacion;
    int aplicar = 0;
    EventoProtegido::ejecutar(QStringLiteral("TxtEdit_KeyPress"), [&] { aplicar = TxtEdit_KeyPress(codigo); });
    if (aplicar == codigo)
        return false;  // the editor takes the key as typed
    if (aplicar != 0)
        w.TxtEdit->insert(QString(QChar(aplicar)));
    return true;
}
