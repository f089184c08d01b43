/*
 * Implements the progress dialog, and through a file-scope object built at static initialization
 * it gives Progreso the four callbacks that create, show, update and re-arm it. The button, Escape
 * through reject and the close box all go to pedir. pedir disables the button, shows
 * "Cancelando..." and emits cancelacionPedida, and it emits nothing more until rearmar enables the
 * button again.
 */
#include "ProgresoVentana.h"
#include "Progreso.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgresoVentana::ProgresoVentana(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Progreso"));
    setWindowTitle(QStringLiteral("Procesando"));
    // ApplicationModal blocks input to other windows, while the events processed during steps
    // still reach this one.
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(420);
    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(QStringLiteral("mensaje"));
    m_detalle = new QLabel(this);
    m_detalle->setObjectName(QStringLiteral("detalle"));
    m_detalle->setTextFormat(Qt::PlainText);
    m_mensaje->setTextFormat(Qt::PlainText);
    auto* barra = new QProgressBar(this);
    barra->setRange(0, 0);  // the number of steps is not known: a busy bar
    barra->setTextVisible(false);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    // With autoDefault off, Enter does not press Cancelar.
    m_cancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_mensaje);
    layout->addWidget(m_detalle);
    layout->addWidget(barra);
    layout->addLayout(botones);
    connect(m_cancelar, &QPushButton::clicked, this, &ProgresoVentana::pedir);
}

void ProgresoVentana::setMensaje(const QString& text) { m_mensaje->setText(text); }
void ProgresoVentana::setDetalle(const QString& text) { m_detalle->setText(text); }
QString ProgresoVentana::mensaje() const { return m_mensaje->text(); }
QString ProgresoVentana::detalle() const { return m_detalle->text(); }

void ProgresoVentana::setCancelable(bool cancelable)
{
    m_cancelable = cancelable;
    m_cancelar->setVisible(cancelable);
}

void ProgresoVentana::rearmar()
{
    m_cancelar->setEnabled(true);
    m_cancelar->setText(QStringLiteral("Cancelar"));
}

// QDialog's Escape calls reject; sending it to pedir keeps the dialog open instead of hiding it.
void ProgresoVentana::reject() { pedir(); }

void ProgresoVentana::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; only CerrarProgreso removes it.
    event->ignore();
    pedir();
}

void ProgresoVentana::pedir()
{
    // A non-cancelable run, or a click after a request that is still unanswered, emits nothing.
    if (!m_cancelable || !m_cancelar->isEnabled())
        return;
    m_cancelar->setEnabled(false);
    m_cancelar->setText(QStringLiteral("Cancelando..."));
    emit cancelacionPedida();
}

namespace {
// The cast relies on Progreso passing back only objects made by the crear callback below.
ProgresoVentana* comoVentana(QObject* ventana) { return static_cast<ProgresoVentana*>(ventana); }

const struct Registro {
    Registro()
    {
        Progreso::setVentana({
            [](std::function<void()> alCancelar) -> QObject* {
                // Parented to the active window, when there is one, so the dialog is placed over
                // it and deleted with it.
                auto* ventana = new ProgresoVentana(QApplication::activeWindow());
                QObject::connect(ventana, &ProgresoVentana::cancelacionPedida, std::move(alCancelar));
                return ventana;
            },
            [](QObject* ventana, const QString& message, bool cancelable) {
                ProgresoVentana* v = comoVentana(ventana);
                v->setMensaje(message);
                // The step texts of the previous message are cleared.
                v->setDetalle(QString());
                v->setCancelable(cancelable);
                v->show();
            },
            [](QObject* ventana, const QString& texts) { comoVentana(ventana)->setDetalle(texts); },
            [](QObject* ventana) { comoVentana(ventana)->rearmar(); },
        });
    }
} registro;
}  // namespace
