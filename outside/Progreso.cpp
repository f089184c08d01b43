/*
 * Keeps one process-wide progress state and drives a window only through the Ventana callbacks
 * given to setVentana. MostrarProgreso opens the run and the window. Each AvanzarProgreso counts a
 * step, asks the test hook, updates the texts and, at most every IntervaloMs, processes events so
 * the cancel button can be clicked. CerrarProgreso resets everything and deletes the window.
 */
#include "Progreso.h"
#include "Prompts.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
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
    QPointer<QObject> ventana;
    std::function<bool(int)> hook;
    Ventana partes;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// Widgets need a QApplication, not a bare QCoreApplication; batch mode or an unregistered crear
// also means no window.
bool conVentana()
{
    return Prompts::mode() != Prompts::Mode::Batch && estado().partes.crear && QCoreApplication::instance()
        && QCoreApplication::instance()->inherits("QApplication");
}

// Shows what was set and lets the window answer the user.
void atender()
{
    Estado& e = estado();
    QCoreApplication::processEvents();
    e.ultimaAtencion.start();
}

QString detalle(const QString& t1, const QString& t2, const QString& t3)
{
    QStringList lineas;
    const QString primera = (t1.trimmed() + QStringLiteral("  ") + t2.trimmed()).trimmed();
    if (!primera.isEmpty())
        lineas << primera;
    if (!t3.trimmed().isEmpty())
        lineas << t3.trimmed();
    return lineas.join(QLatin1Char('\n'));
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
    // Each new message restarts the step count the hook receives; the elapsed time and a pending
    // cancel are kept while the run stays open.
    e.pasos = 0;
    if (!conVentana())
        return;
    if (!e.ventana)
        e.ventana = e.partes.crear([] { estado().cancelPedido = true; });
    e.partes.mostrar(e.ventana, message, cancelable);
    atender();
}

bool AvanzarProgreso(bool& cancel, const QString& t1, const QString& t2, const QString& t3)
{
    Estado& e = estado();
    ++e.pasos;
    // The hook runs with or without a window, so a batch run can still be cancelled.
    if (e.hook && e.hook(e.pasos))
        e.cancelPedido = true;
    if (e.abierto && e.ventana) {
        e.partes.detalle(e.ventana, detalle(t1, t2, t3));
        if (!e.ultimaAtencion.isValid() || e.ultimaAtencion.elapsed() >= IntervaloMs)
            atender();
    }
    cancel = e.cancelPedido;
    // A request is reported once: the flag is cleared and the button re-armed so the user can ask
    // again.
    if (cancel) {
        e.cancelPedido = false;
        if (e.ventana)
            e.partes.rearmar(e.ventana);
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
    // Deleting a null QPointer's data does nothing, so closing without a window or twice is
    // harmless.
    delete e.ventana.data();
}

qint64 Transcurrido()
{
    const Estado& e = estado();
    return e.abierto ? e.desde.elapsed() : -1;
}

void setCancelHook(std::function<bool(int step)> hook) { estado().hook = std::move(hook); }
void setVentana(Ventana partes) { estado().partes = std::move(partes); }

}  // namespace Progreso
