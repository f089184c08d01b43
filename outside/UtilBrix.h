#pragma once
// The toolbar: eight commands, each raising comando(word) when picked.
// Enable properties 1..8 govern: 1 GRABAR, 2 PLANILLA, 3 REPORTE, 4 CANCELAR,
// 5 CONSULTAR, 6 CERRAR, 7 NUEVO, 8 BORRAR (NUEVO and BORRAR do nothing in this
// program and stay off).
#include <QString>
#include <QStringList>
#include <QToolBar>

class UtilBrix : public QToolBar {
    Q_OBJECT
public:
    explicit UtilBrix(QWidget* parent = nullptr);

    static QStringList comandos();  // NUEVO BORRAR GRABAR PLANILLA CONSULTAR REPORTE CERRAR CANCELAR

    // Design-time settings "nuevoenabled" ... "cerrarenabled".
    void setDiseno(const QString& setting, bool enabled);
    bool habilitado(int property) const;            // property 1..8
    void setHabilitado(int property, bool enabled);  // property 1..8
    QAction* accion(const QString& word) const;

    double StyleBar() const { return m_style; }
    void setStyleBar(double style);

    // Keys passed on by the window's key-down handler: the commands' shortcuts.
    void ManejarTecla(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

signals:
    void comando(const QString& word);

private:
    double m_style = 1;
};
