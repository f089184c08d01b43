// The filter fields' focus and keys, and the keys of the whole window.
#include "Controles.h"
#include "EventoProtegido.h"
#include "FrmQUVA.h"
#include "UtilBrix.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace {
// The field that has the focus is shown in cyan.
const QColor ColorConFoco(0, 255, 255);
const QColor ColorSinFoco(255, 255, 255);

void pintar(QLineEdit* campo, const QColor& fondo)
{
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, fondo);
    campo->setPalette(paleta);
}

// Alt with a character, without Ctrl (Ctrl+Alt is AltGr, which types characters).
bool esTeclaDeAcceso(const QKeyEvent* tecla)
{
    const Qt::KeyboardModifiers m = tecla->modifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !tecla->text().isEmpty()
        && tecla->text().at(0).isPrint();
}

bool tieneConsulta(const QLineEdit* campo)
{
    return !campo->property("Tag").toString().trimmed().isEmpty();
}
}  // namespace

void FrmQUVA::txtfields_GotFocus(int Index)
{
    QLineEdit* campo = txtfields[Index];
    pintar(campo, ColorConFoco);
    campo->setSelection(0, campo->text().trimmed().size());
    CampoActual = Index;
    UtilBrix1->setHabilitado(5, tieneConsulta(campo));
}

void FrmQUVA::txtfields_LostFocus(int Index)
{
    pintar(txtfields[Index], ColorSinFoco);
}

bool FrmQUVA::txtfields_KeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Shift);
    bool usada = false;
    if (Controles::EsTeclaDeSalida(KeyCode)) {
        CampoValida(Index, txtfields[Index]);
        if (!ErrorGrabacion)
            Controles::PasarAlSiguiente(txtfields[Index], KeyCode);
        usada = true;
    }
    // A key that moved on leaves the focus in another field: the lookup follows that one.
    UtilBrix1->setHabilitado(5, tieneConsulta(txtfields[CampoActual]));
    return usada;
}

int FrmQUVA::txtfields_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii == 27)
        return KeyAscii;
    return Controles::FiltrarTecla(txtfields[Index], KeyAscii);
}

bool FrmQUVA::CampoValida(int Index, QLineEdit* Texto)
{
    ErrorGrabacion = false;
    // No field of this window has a rule of its own: every value is accepted.
    Q_UNUSED(Index);
    Q_UNUSED(Texto);
    return true;
}

void FrmQUVA::Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    // The modifiers go too: the toolbar's Ctrl shortcuts need them.
    UtilBrix1->ManejarTecla(KeyCode, Shift);
}

bool FrmQUVA::eventFilter(QObject* watched, QEvent* event)
{
    // Keys of the window's controls are seen here before the control takes them. A key
    // the control leaves is offered to its parents with the same event: seen once.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* receptor = static_cast<QWidget*>(watched);
        const bool propagada = event == m_ultimaTecla && m_receptorTecla && receptor != m_receptorTecla
            && receptor->isAncestorOf(m_receptorTecla);
        if (receptor->window() == this && !propagada) {
            m_ultimaTecla = event;
            m_receptorTecla = receptor;
            const auto* tecla = static_cast<QKeyEvent*>(event);
            EventoProtegido::ejecutar(QStringLiteral("Form_KeyDown"),
                                      [&] { Form_KeyDown(tecla->key(), tecla->modifiers()); });
            // An Alt+letter reaches a control as a key only when no visible control took
            // it as its access key: it must not be typed as the bare letter.
            if (esTeclaDeAcceso(tecla))
                return true;
            if (receptor == ListView1 && tecla->key() == Qt::Key_Space && tecla->modifiers() == Qt::NoModifier) {
                EventoProtegido::ejecutar(QStringLiteral("ListView1_KeyPress"), [this] { ListView1_Espacio(); });
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
