#pragma once
// The toolbar: eight commands, each raising comando(word) when picked by its button or
// its key. Each action is named by its word (objectName), the window names the bar.
// Enable properties 1..8 govern: 1 GRABAR, 2 PLANILLA, 3 REPORTE, 4 CANCELAR,
// 5 CONSULTAR, 6 CERRAR, 7 NUEVO, 8 BORRAR (NUEVO and BORRAR do nothing in this
// program and stay off).
// Keys: F2 GRABAR, F3 CONSULTAR, F4 PLANILLA, F5 CANCELAR, Ctrl+P REPORTE,
// Ctrl+Q CERRAR, Ctrl+N NUEVO, Ctrl+Delete BORRAR. Escape is left to the controls (the
// grid's editor and the dialogs use it), since the window passes the bar every key.
#include <QString>
#include <QStringList>
#include <QToolBar>

class UtilBrix : public QToolBar {
    Q_OBJECT
public:
    explicit UtilBrix(QWidget* parent = nullptr);

    static QStringList comandos();  // NUEVO BORRAR GRABAR PLANILLA CONSULTAR REPORTE CERRAR CANCELAR

    // Design-time settings "nuevoenabled" ... "cerrarenabled" (any case): the command's
    // state when the window opens. An unknown setting changes nothing.
    void setDiseno(const QString& setting, bool enabled);
    bool habilitado(int property) const;            // property 1..8; false for any other
    void setHabilitado(int property, bool enabled);  // property 1..8; any other is ignored
    QAction* accion(const QString& word) const;     // any case; nullptr when unknown

    // 0 raised buttons with captions, 1 flat buttons with captions (the default),
    // 2 flat buttons with icons only; any other value is shown as 1.
    double StyleBar() const { return m_style; }
    void setStyleBar(double style);

    // A key passed on by the window's key-down handler. Picks the command of that key
    // when it is enabled; true when a command was raised.
    bool ManejarTecla(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

signals:
    void comando(const QString& word);

private:
    double m_style = 1;
};
