#pragma once
// The modal progress window with its cancel button. The window appears only in a
// GUI run with the window library linked (ProgresoVentana registers it): in batch mode,
// or with no QApplication, the steps run without one (a cancel hook still answers them).
#include <QString>
#include <functional>

class QObject;

namespace Progreso {
// Opens the window with the message, or shows the new message in the open one.
// cancelable: the window offers its "Cancelar" button.
void MostrarProgreso(const QString& message, bool cancelable);
// One step: shows the three texts and lets the window answer the user (at most every
// 50 ms, so long runs stay cheap). Returns true, and sets cancel, when the user asked
// to cancel since the last step; the request is then spent. A step while the window is
// closed shows nothing.
bool AvanzarProgreso(bool& cancel, const QString& t1 = QString(), const QString& t2 = QString(),
                     const QString& t3 = QString());
void CerrarProgreso();
// Milliseconds since the window was opened; -1 while it is closed.
qint64 Transcurrido();
// Tests: called at every step with the step count since MostrarProgreso; true asks to cancel.
void setCancelHook(std::function<bool(int step)> hook);

// The window, as the window library makes and shows it.
struct Ventana {
    // A new window, not shown yet; alCancelar is called when the user asks to cancel.
    std::function<QObject*(std::function<void()> alCancelar)> crear;
    // Shows it with the message, no step texts, and the cancel button when cancelable.
    std::function<void(QObject* ventana, const QString& message, bool cancelable)> mostrar;
    std::function<void(QObject* ventana, const QString& texts)> detalle;  // the step's texts
    std::function<void(QObject* ventana)> rearmar;  // the request was answered: it may ask again
};
void setVentana(Ventana partes);
}  // namespace Progreso
