#pragma once
// The progress window: a message, the current step's texts, a busy bar and a
// "Cancelar" button. The button, Escape and the close box only ask to cancel; the
// window stays until the routine closes it, since only the routine knows when to stop.
#include <QDialog>

class QLabel;
class QPushButton;

class ProgresoVentana : public QDialog {
    Q_OBJECT
public:
    explicit ProgresoVentana(QWidget* parent = nullptr);
    void setMensaje(const QString& text);
    void setDetalle(const QString& text);
    void setCancelable(bool cancelable);
    QString mensaje() const;
    QString detalle() const;
    // The request was answered: the button may ask again.
    void rearmar();

signals:
    void cancelacionPedida();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void pedir();

    QLabel* m_mensaje;
    QLabel* m_detalle;
    QPushButton* m_cancelar;
    bool m_cancelable = true;
};
