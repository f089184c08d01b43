/*
 * Routes a text box's focus and key events to optional callbacks, each run through
 * EventoProtegido::ejecutar under the object name plus an event suffix. Keys go first to the
 * key-down callback, then to the character callback, and last to the box's own handling.
 */
#include "CampoFiltro.h"
#include "EventoProtegido.h"
#include <QKeyEvent>

CampoFiltro::CampoFiltro(int index, QWidget* parent) : QLineEdit(parent), m_index(index) {}

bool CampoFiltro::event(QEvent* event)
{
    // The widget would move the focus on Tab before the key handlers see it.
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            // Tab and Backtab are consumed here and passed to keyPressEvent, so the callbacks see
            // them and keyPressEvent itself moves the focus.
            keyPressEvent(tecla);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CampoFiltro::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the box's own handling, so that the selection made here stays.
    if (alRecibirFoco)
        EventoProtegido::ejecutar(objectName() + QStringLiteral("_GotFocus"), [&] { alRecibirFoco(m_index); });
}

void CampoFiltro::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (alPerderFoco)
        EventoProtegido::ejecutar(objectName() + QStringLiteral("_LostFocus"), [&] { alPerderFoco(m_index); });
}

void CampoFiltro::keyPressEvent(QKeyEvent* event)
{
    bool usada = false;
    if (alBajarTecla)
        EventoProtegido::ejecutar(objectName() + QStringLiteral("_KeyDown"),
                                  [&] { usada = alBajarTecla(m_index, event->key(), event->modifiers()); });
    if (usada) {
        event->accept();
        return;
    }
    const QString texto = event->text();
    // Only one printable character reaches the character callback; Enter or an arrow key yields no
    // such text and goes straight to the default handling.
    const bool caracter = texto.size() == 1 && texto.at(0).isPrint();
    if (caracter && alPresionarTecla) {
        const int original = texto.at(0).unicode();
        int tecla = original;
        EventoProtegido::ejecutar(objectName() + QStringLiteral("_KeyPress"),
                                  [&] { tecla = alPresionarTecla(m_index, original); });
        if (tecla == 0) {
            event->accept();
            return;
        }
        // A different code replaces the typed character: a handler returning 'A' for 'a' inserts
        // 'A', and the original key is swallowed.
        if (tecla != original) {
            insert(QString(QChar(tecla)));
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    else
        QLineEdit::keyPressEvent(event);
}
