// Accepting, cancelling and starting again; finding rows and columns.
#include "Lib_FrmCons3.h"
#include "Pasos.h"
#include "Utiles.h"
#include <QComboBox>
#include <QTreeWidget>

// With check boxes, column CampoDevuelto (the first header when unset) of every checked row is
// appended to Valores, after any values already there; otherwise the selected row gives Valores
// its CmpsDevueltos columns and ValorDevuelto its CampoDevuelto column. A step that reports
// failure returns before hide(), so the dialog stays open.
void Lib_FrmCons3::CmdAceptar_Click()
{
    Pasos paso([](const AppError& e) { return Utiles::MostrarError(e, -1, QStringLiteral("HScroll1_Change")); });
    if (CheckBoxes) {
        if (!paso([&] {
                if (CampoDevuelto.isEmpty())
                    CampoDevuelto = ListView1->headerItem()->text(0);
                const int c = IndiceColumna(CampoDevuelto);
                if (!Valores)
                    Valores = QVariantList();
                for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* fila = ListView1->topLevelItem(i);
                    if (fila->checkState(0) == Qt::Checked)
                        Valores->append(celda(fila, c));
                }
            }))
            return;
    } else if (const QTreeWidgetItem* fila = filaElegida()) {
        QVariant valor;
        if (CmpsDevueltos) {
            if (!paso([&] {
                    if (!Valores)
                        Valores = QVariantList();
                    for (const QString& nombre : std::as_const(*CmpsDevueltos)) {
                        valor = celda(fila, IndiceColumna(nombre));
                        Valores->append(valor);
                    }
                }))
                return;
        }
        // With an empty CampoDevuelto, ValorDevuelto keeps the last CmpsDevueltos column read
        // above, or stays empty when there is none.
        if (!paso([&] {
                if (!CampoDevuelto.trimmed().isEmpty())
                    valor = celda(fila, IndiceColumna(CampoDevuelto));
                ValorDevuelto = valor;
            }))
            return;
    }
    // Also reached when no row is selected: the dialog hides with the values as they were.
    paso([&] { hide(); });
}

void Lib_FrmCons3::CmdCancelar_Click()
{
    Pasos::omitir()([&] {
        ValorDevuelto = QVariant();
        CmpsDevueltos = nullptr;
        // Releasing Valores lets the caller tell a cancel from an accepted empty check list.
        Valores.reset();
        hide();
    });
}

// Escape and closing the window go through the cancel path, so they clear the results too.
void Lib_FrmCons3::reject() { CmdCancelar_Click(); }

void Lib_FrmCons3::CmdNueva_Click()
{
    Pasos::omitir()([&] {
        SQL = m_sqlOriginal;
        Form_Load();
        CmbSearch[0]->setFocus();
    });
}

// Returns the 1-based row, or 0 when there is none. A negative key reads column 0, and an empty
// text matches the first row.
int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor) const
{
    const int columna = qMax(Clave, 0);
    const QString buscado = QueValor.trimmed();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        if (ListView1->topLevelItem(i)->text(columna).trimmed().startsWith(buscado, Qt::CaseInsensitive))
            return i + 1;
    }
    return 0;
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    const QTreeWidgetItem* titulos = ListView1->headerItem();
    const QString buscada = Columna.trimmed();
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        if (titulos->text(i).trimmed().compare(buscada, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// Column c counts from 1 (the row's own text); a name that matched no column (0) gives
// an empty value rather than another column's.
QString Lib_FrmCons3::celda(const QTreeWidgetItem* fila, int columna) const
{
    return columna > 0 ? fila->text(columna - 1) : QString();
}

QTreeWidgetItem* Lib_FrmCons3::filaElegida() const
{
    QTreeWidgetItem* fila = ListView1->currentItem();
    // A current row that is not selected counts as no choice.
    return fila && fila->isSelected() ? fila : nullptr;
}
