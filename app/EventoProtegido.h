#pragma once
// The last net under the window's event handlers: a failure that no routine handled
// is shown with the error dialog and the window goes on, instead of ending the program.
#include <QString>
#include <exception>
#include <functional>

namespace EventoProtegido {
// Runs one event handler; a failure is shown with Utiles::MostrarError and swallowed.
void ejecutar(const QString& rutina, const std::function<void()>& manejador);
// Shows a failure caught at the edge of an event handler.
void mostrar(std::exception_ptr falla, const QString& rutina);
}  // namespace EventoProtegido
