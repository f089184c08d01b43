#pragma once
// The modal progress window with its cancel button.
#include <QString>
#include <functional>

namespace Progreso {
void MostrarProgreso(const QString& message, bool flag);
// One step; returns true (and sets cancel) when the user asked to cancel.
bool AvanzarProgreso(bool& cancel, const QString& t1 = QString(), const QString& t2 = QString(), const QString& t3 = QString());
void CerrarProgreso();
// Tests: called at every step with the step count since MostrarProgreso; true asks to cancel.
void setCancelHook(std::function<bool(int step)> hook);
}
