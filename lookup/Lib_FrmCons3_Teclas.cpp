// The keys of the dialog: incremental search and F5 in the search boxes, type-ahead,
// quantities and acceptance in the list, F12 on articles, header clicks.
#include "DB_Dll.h"
#include "Lib_FrmCons3.h"
#include "NuevaBusqueda.h"
#include "Pasos.h"
#include "Prompts.h"
#include "SqlText.h"
#include "Utiles.h"
#include "VbText.h"
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
// The box a watched widget is (or whose editor it is); -1 for any other widget.
int indiceCaja(const QList<QComboBox*>& cajas, QObject* watched)
{
    // Both the box and its line edit are compared, because the events of an editable box may reach
    // either.
    for (int i = 0; i < cajas.size(); ++i) {
        if (watched == cajas[i] || watched == cajas[i]->lineEdit())
            return i;
    }
    return -1;
}

void pintar(QComboBox* caja, const QColor& fondo)
{
    QPalette paleta = caja->palette();
    paleta.setColor(QPalette::Base, fondo);
    caja->setPalette(paleta);
}

// A quantity as "########0.00" / "########0.0" writes it.
QString cantidad(double valor, int decimales)
{
    // For example, 3.5 with 2 decimals becomes "3.50", and then its point is replaced by the
    // user's decimal separator.
    return QString::number(valor, 'f', decimales).replace(QLatin1Char('.'), VbText::decimalSeparator());
}
}  // namespace

// F12 is checked first for any watched widget, and only in an articles list. In a search box, F5
// runs a new query, Enter accepts and the paging keys hand focus to the list. Keys in the list go
// to ListView1_KeyDown, which decides whether they are consumed.
bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event)
{
    const int caja = indiceCaja(CmbSearch, watched);
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_F12 && m_esArticulos) {
            InformarFaltante();
            return true;
        }
        if (caja >= 0) {
            switch (tecla->key()) {
            case Qt::Key_F5:
                CmbSearch_F5(caja);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The search has already chosen the row: Enter takes it, as in the list.
                CmdAceptar_Click();
                return true;
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_PageDown:
            case Qt::Key_PageUp:
                // The key is consumed, so the press only moves focus and the list keeps its
                // current row.
                ListView1->setFocus();
                return true;
            default:
                break;
            }
        } else if (watched == ListView1) {
            bool usada = false;
            ListView1_KeyDown(tecla, usada);
            return usada;
        }
    } else if (caja >= 0 && event->type() == QEvent::FocusIn) {
        pintar(CmbSearch[caja], QColor(0, 255, 255));
        // Remembered so that typing in the list goes on in this box.
        m_columnaActiva = caja;
    } else if (caja >= 0 && event->type() == QEvent::FocusOut) {
        pintar(CmbSearch[caja], Qt::white);
    }
    return QDialog::eventFilter(watched, event);
}

// Index is both the box and the column searched; no match leaves the current row as it was.
void Lib_FrmCons3::CmbSearch_Change(int Index)
{
    Pasos::omitir()([&] {
        const int fila = Busqueda(Index, CmbSearch[Index]->currentText().trimmed());
        if (fila == 0)
            return;
        QTreeWidgetItem* item = ListView1->topLevelItem(fila - 1);
        ListView1->setCurrentItem(item);
        ListView1->scrollToItem(item);
    });
}

void Lib_FrmCons3::CmbSearch_F5(int Index)
{
    Pasos::omitir()([&] {
        QComboBox* caja = CmbSearch[Index];
        // Each F5 extends the statement on show, so successive searches narrow it. m_sqlActual
        // then holds the full new statement, from which the next F5 cuts the ORDER BY again.
        SQL = NuevaBusqueda::lista(SQL, m_sqlActual, m_ordenSQL, caja->property("Columna").toString(),
                                   caja->currentText(), CfgUsaConsultaLIKE);
        caja->clearEditText();
        m_sqlActual = SQL;
        Form_Load();
    });
}

void Lib_FrmCons3::ListView1_KeyDown(QKeyEvent* event, bool& usada)
{
    Pasos paso([](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("ListView1_KeyDown")); });
    paso([&] {
        const int tecla = event->key();
        // Dropping the keypad flag makes keypad Enter, Insert and Delete count as plain keys in
        // the modifier checks below.
        const Qt::KeyboardModifiers modificadores = event->modifiers() & ~Qt::KeypadModifier;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            usada = true;
            CmdAceptar_Click();
        } else if (UsaCantidades && (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete)) {
            usada = true;
            if (QTreeWidgetItem* fila = filaElegida())
                cambiarCantidad(fila, tecla, modificadores);
        } else if (tecla == Qt::Key_Space) {
            // With check boxes the list toggles the row itself.
            usada = !CheckBoxes;
            if (usada)
                escribirEnBusqueda(QStringLiteral(" "), false);
        } else if (tecla == Qt::Key_Backspace) {
            usada = true;
            escribirEnBusqueda(QString(), true);
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint()
                   && !(modificadores & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Typing in the list goes on in the search box that was used last.
            usada = true;
            escribirEnBusqueda(event->text(), false);
        }
    });
}

void Lib_FrmCons3::escribirEnBusqueda(const QString& texto, bool borrar)
{
    // Uses the box last focused, or the first box when m_columnaActiva names no box.
    QComboBox* caja = CmbSearch.value(m_columnaActiva, CmbSearch[0]);
    QString actual = caja->currentText();
    if (borrar)
        actual.chop(1);
    else
        actual += texto;
    caja->setFocus();
    caja->setEditText(actual);
}

void Lib_FrmCons3::cambiarCantidad(QTreeWidgetItem* fila, int tecla, Qt::KeyboardModifiers modificadores)
{
    // Without a column titled "**Cantidad**" these keys do nothing.
    const int c = IndiceColumna(QStringLiteral("**Cantidad**"));
    if (c == 0)
        return;
    const double actual = Utiles::ValorNumerico(fila->text(c - 1));
    bool marcar = true;
    QString texto;
    // Shift+Insert asks for the quantity and always checks the row, even for 0. Any other modifier
    // does nothing, Insert adds 1 and Delete subtracts 1.
    if (tecla == Qt::Key_Insert && modificadores == Qt::ShiftModifier) {
        const QString respuesta = Prompts::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                    QStringLiteral("Carga de Datos"), fila->text(c - 1));
        texto = cantidad(Utiles::ValorNumerico(respuesta), 2);
    } else if (modificadores != Qt::NoModifier) {
        return;
    } else if (tecla == Qt::Key_Insert) {
        texto = cantidad(actual + 1, 1);
    } else {
        const double resto = actual - 1;
        // For example, 2.5 becomes "1.5" and stays checked, while 1 or 0.5 becomes "0.00" and the
        // row is unchecked.
        marcar = resto > 0;
        texto = marcar ? cantidad(resto, 1) : cantidad(0, 2);
    }
    fila->setText(c - 1, texto);
    if (CheckBoxes)
        fila->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void Lib_FrmCons3::InformarFaltante()
{
    Pasos::omitir()([&] {
        const QTreeWidgetItem* fila = filaElegida();
        if (!fila)
            return;
        // A missing column gives an empty text, because celda returns empty for index 0.
        const QString articulo = celda(fila, IndiceColumna(QStringLiteral("idarticulo"))).trimmed();
        const QString descripcion = celda(fila, IndiceColumna(QStringLiteral("Descripcion"))).trimmed();
        const QString pregunta = QStringLiteral("Desea informar el articulo ") + articulo + QLatin1Char(' ')
            + descripcion + QStringLiteral("\r\ncomo un faltante de stock?");
        if (Prompts::MsgBox(pregunta, Vb::YesNo | Vb::Question, QStringLiteral("Atención!")) != Vb::Yes)
            return;
        DB_Dll& db = DB_Dll::instance();
        // The texts go in quoted by SqlText::quote, with the code formatted to 25 characters; the
        // affected-row count is not read.
        QString sql = QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('")
            + VbText::str(QDateTime::currentDateTime()) + QStringLiteral("','")
            + SqlText::quote(Utiles::FormatoCodigo(articulo, 25)) + QStringLiteral("','")
            + SqlText::quote(descripcion) + QStringLiteral("','") + SqlText::quote(db.gUsuario) + QStringLiteral("')");
        long filas = 0;
        db.EjecutaConsultaSQL(sql, filas);
    });
}

void Lib_FrmCons3::ListView1_ColumnClick(int columna)
{
    Pasos::omitir()([&] {
        // The direction flips on every click, whichever column is clicked, so changing to another
        // column also reverses it.
        m_ordenAscendente = !m_ordenAscendente;
        const Qt::SortOrder orden = m_ordenAscendente ? Qt::AscendingOrder : Qt::DescendingOrder;
        ListView1->header()->setSortIndicatorShown(true);
        ordenar(columna, orden);
    });
}
