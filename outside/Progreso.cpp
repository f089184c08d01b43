#include "Progreso.h"
#include "Prompts.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

namespace Progreso {
namespace {

// How often a step lets the window repaint and answer its cancel button.
constexpr qint64 IntervaloMs = 50;

struct Estado {
    bool abierto = false;
    QElapsedTimer desde;
    QElapsedTimer ultimaAtencion;
    int pasos = 0;
    bool cancelPedido = false;
    bool cancelable = false;
    QString mensaje;
    QPointer<QProgressDialog> ventana;
    std::function<bool(int)> hook;
};

Estado& estado()
{
    static Estado e;
    return e;
}

bool conVentana()
{
    return Prompts::mode() != Prompts::Mode::Batch && qobject_cast<QApplication*>(QCoreApplication::instance());
}

void pedirCancelacion()
{
    Estado& e = estado();
    e.cancelPedido = true;
    if (e.ventana)
        e.ventana->setCancelButtonText(QStringLiteral("Cancelando..."));
}

void prepararBoton()
{
    Estado& e = estado();
    if (e.cancelable)
        e.ventana->setCancelButtonText(QStringLiteral("Cancelar"));
    else
        e.ventana->setCancelButton(nullptr);
}

QProgressDialog* crearVentana()
{
    auto* v = new QProgressDialog(QApplication::activeWindow());
    v->setObjectName(QStringLiteral("Progreso"));
    v->setWindowTitle(QStringLiteral("Procesando"));
    v->setWindowModality(Qt::ApplicationModal);
    v->setRange(0, 0);  // the number of steps is not known: a busy bar
    v->setMinimumDuration(0);
    v->setAutoClose(false);
    v->setAutoReset(false);
    v->setMinimumWidth(420);
    // The button only asks; the routine decides when to stop, so the window stays up.
    QObject::disconnect(v, &QProgressDialog::canceled, v, &QProgressDialog::cancel);
    QObject::connect(v, &QProgressDialog::canceled, v, &pedirCancelacion);
    QObject::connect(v, &QDialog::rejected, v, &pedirCancelacion);
    return v;
}

void atender(const QString& detalle)
{
    Estado& e = estado();
    if (!e.ventana)
        return;
    e.ventana->setLabelText(detalle.isEmpty() ? e.mensaje : e.mensaje + QLatin1Char('\n') + detalle);
    if (!e.ventana->isVisible())
        e.ventana->show();  // Escape or the close box hid it: that was a cancel request
    QCoreApplication::processEvents();
    e.ultimaAtencion.start();
}

}  // namespace

void MostrarProgreso(const QString& message, bool cancelable)
{
    Estado& e = estado();
    if (!e.abierto) {
        e.abierto = true;
        e.desde.start();
        e.cancelPedido = false;
    }
    e.pasos = 0;
    e.mensaje = message;
    e.cancelable = cancelable;
    if (!conVentana())
        return;
    if (!e.ventana)
        e.ventana = crearVentana();
    prepararBoton();
    atender(QString());
}

bool AvanzarProgreso(bool& cancel, const QString& t1, const QString& t2, const QString& t3)
{
    Estado& e = estado();
    ++e.pasos;
    if (e.hook && e.hook(e.pasos))
        pedirCancelacion();
    if (e.abierto && e.ventana && (!e.ultimaAtencion.isValid() || e.ultimaAtencion.elapsed() >= IntervaloMs)) {
        QStringList lineas;
        const QString primera = QStringList{t1.trimmed(), t2.trimmed()}.join(QStringLiteral("  ")).trimmed();
        if (!primera.isEmpty())
            lineas << primera;
        if (!t3.trimmed().isEmpty())
            lineas << t3.trimmed();
        atender(lineas.join(QLatin1Char('\n')));
    }
    cancel = e.cancelPedido;
    if (cancel) {
        e.cancelPedido = false;
        if (e.ventana)
            prepararBoton();
    }
    return cancel;
}

void CerrarProgreso()
{
    Estado& e = estado();
    e.abierto = false;
    e.pasos = 0;
    e.cancelPedido = false;
    e.desde.invalidate();
    e.ultimaAtencion.invalidate();
    delete e.ventana.data();
}

qint64 Transcurrido()
{
    const Estado& e = estado();
    return e.abierto ? e.desde.elapsed() : -1;
}

void setCancelHook(std::function<bool(int step)> hook) { estado().hook = std::move(hook); }

}  // namespace Progreso
