#pragma once
// A filter field of the main window: a text box that reports its focus changes and
// keys to the window's handlers (the field's index goes with them). Tab reaches the
// key-down handler like any other key, so leaving a field by Tab is checked too.
#include <QLineEdit>
#include <functional>

class CampoFiltro : public QLineEdit {
    Q_OBJECT
public:
    CampoFiltro(int index, QWidget* parent = nullptr);
    int indice() const { return m_index; }

    std::function<void(int index)> alRecibirFoco;
    std::function<void(int index)> alPerderFoco;
    // Key down: true when the handler used the key (the box then does not take it).
    std::function<bool(int index, int keyCode, Qt::KeyboardModifiers shift)> alBajarTecla;
    // Key press of a character: the character code the box takes, 0 to drop it.
    std::function<int(int index, int keyAscii)> alPresionarTecla;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_index;
};
