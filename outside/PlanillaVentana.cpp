/*
 * Builds a top-level window around a table view bound to PlanillaModelo, with a toolbar for copy
 * and CSV export, an Esc action that closes it, and a label with the row count. setDatos gives the
 * rows to the model, then sizes the columns and sets the count. Copy and export both read each
 * cell through the model's texto, so they follow the current sort order. Copy covers only the
 * selected cells, while export walks every row and column. Export asks DialogoArchivo for a path,
 * checks it with DestinoArchivo and writes through QSaveFile.
 */
#include "PlanillaVentana.h"
#include "AppError.h"
#include "DialogoArchivo.h"
#include "PlanillaModelo.h"
#include "Prompts.h"
#include "VbText.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include "DestinoArchivo.h"
#include <QSaveFile>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>
#include <set>

namespace {

// Quotes a field only when it holds the separator, a double quote or a line break, and doubles
// each inner quote: with ',' the text a,"b becomes "a,""b", while plain text passes unchanged.
QString campoCsv(const QString& value, QChar separator)
{
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

PlanillaVentana::PlanillaVentana(const QString& title, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Planilla"));
    // The widget is destroyed when closed, and the model, table and label go with it as its
    // children.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(900, 500);
    m_modelo = new PlanillaModelo(this);
    m_tabla = new QTableView(this);
    m_tabla->setObjectName(QStringLiteral("tabla"));
    m_tabla->setModel(m_modelo);
    m_tabla->setSortingEnabled(true);
    m_tabla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // rows as read until a click
    m_tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setAlternatingRowColors(true);
    m_filas = new QLabel(this);
    m_filas->setObjectName(QStringLiteral("filas"));

    auto* barra = new QToolBar(this);
    QAction* copiar = barra->addAction(QStringLiteral("Copiar"), this, &PlanillaVentana::copiarSeleccion);
    copiar->setObjectName(QStringLiteral("copiar"));
    copiar->setShortcut(QKeySequence::Copy);
    // WindowShortcut makes Ctrl+C act anywhere in this window, not only when the toolbar has
    // focus.
    copiar->setShortcutContext(Qt::WindowShortcut);
    copiar->setToolTip(QStringLiteral("Copiar las celdas elegidas (Ctrl+C)"));
    QAction* exportar = barra->addAction(QStringLiteral("Exportar..."), this, &PlanillaVentana::exportarCsv);
    exportar->setObjectName(QStringLiteral("exportar"));
    exportar->setToolTip(QStringLiteral("Guardar todas las filas en un archivo CSV"));

    // Esc closes the view, as it closes every dialog of the program.
    auto* cerrar = new QAction(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    cerrar->setShortcut(QKeySequence(Qt::Key_Escape));
    cerrar->setShortcutContext(Qt::WindowShortcut);
    connect(cerrar, &QAction::triggered, this, &QWidget::close);
    // The action is added to the window itself rather than the toolbar, so Esc works without a
    // visible button.
    addAction(cerrar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(m_tabla);
    layout->addWidget(m_filas);
}

void PlanillaVentana::setDatos(const QStringList& columnas, const QList<QVariantList>& filas)
{
    // The model is filled first, so resizeColumnsToContents measures the new texts; the count
    // shown is the number of rows passed in.
    m_modelo->setDatos(columnas, filas);
    m_tabla->resizeColumnsToContents();
    m_filas->setText(QStringLiteral("%1 filas").arg(filas.size()));
}

void PlanillaVentana::copiarSeleccion()
{
    // The indexes are not assumed to come in row or column order; the ordered map and set below
    // sort them.
    const QModelIndexList elegidas = m_tabla->selectionModel()->selectedIndexes();
    if (elegidas.isEmpty())
        return;
    // The block spanning the chosen cells; cells inside it that were not chosen stay empty.
    std::map<int, std::map<int, QString>> celdas;
    std::set<int> columnas;
    for (const QModelIndex& i : elegidas) {
        celdas[i.row()][i.column()] = m_modelo->texto(i.row(), i.column());
        columnas.insert(i.column());
    }
    QStringList lineas;
    for (const auto& [fila, valores] : celdas) {
        QStringList campos;
        for (int c : columnas)
            campos << (valores.count(c) ? valores.at(c) : QString());
        lineas << campos.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lineas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString PlanillaVentana::textoCsv() const
{
    // For example, where the decimal separator is ',' the separator is ';', so a number shown as
    // 1,5 holds no separator and is written unquoted.
    const QChar separador = VbText::decimalSeparator() == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    QStringList lineas;
    QStringList encabezado;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        encabezado << campoCsv(m_modelo->headerData(c, Qt::Horizontal).toString(), separador);
    lineas << encabezado.join(separador);
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        QStringList campos;
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            campos << campoCsv(m_modelo->texto(r, c), separador);
        lineas << campos.join(separador);
    }
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void PlanillaVentana::exportarCsv()
{
    DialogoArchivo dialogo(this);
    dialogo.FiltroArchivos(QStringLiteral("Archivos CSV|*.csv|Todos los archivos|*.*"));
    dialogo.TituloDialogo(QStringLiteral("Exportar Planilla"));
    // Only a cancelled dialog is swallowed; any other AppError from the dialog goes on to the
    // caller.
    try {
        dialogo.MostrarGuardar();
    } catch (const AppError& e) {
        if (e.number == ErrNum::Cancelled)
            return;
        throw;
    }
    // A folder, a device or a pipe of that name is not replaced by a file.
    const QString rechazo = DestinoArchivo::rechazo(dialogo.ArchivoElegido());
    // An empty text from rechazo means the path may be written; any other text is shown as the
    // error.
    if (!rechazo.isEmpty()) {
        Prompts::MsgBox(rechazo, Vb::Critical, windowTitle());
        return;
    }
    // Written whole or not at all: a failing disk leaves an earlier file as it was; a
    // link is written through.
    QSaveFile archivo(DestinoArchivo::resolver(dialogo.ArchivoElegido()));
    // A byte-order mark, so that spreadsheets read the accents as UTF-8.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + textoCsv().toUtf8();
    // A failed open, a short write or a failed commit all lead to one message with the file's
    // error text; without a commit, QSaveFile discards its temporary and the target is not
    // replaced.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() || !archivo.commit()) {
        Prompts::MsgBox(QStringLiteral("No se pudo grabar el archivo ") + dialogo.ArchivoElegido() + QStringLiteral(".\r\n")
                            + archivo.errorString(),
                        Vb::Critical, windowTitle());
    }
}
