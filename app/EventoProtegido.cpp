#include "EventoProtegido.h"
#include "Pasos.h"
#include "Utiles.h"

namespace EventoProtegido {

void ejecutar(const QString& rutina, const std::function<void()>& manejador)
{
    try {
        manejador();
    } catch (...) {
        mostrar(std::current_exception(), rutina);
    }
}

void mostrar(std::exception_ptr falla, const QString& rutina)
{
    try {
        // The dialog's answer changes nothing: the handler has already ended.
        Utiles::MostrarError(Pasos::asAppError(falla), 0, rutina);
    } catch (...) {
        // The dialog itself failed (no answer in a scripted run): there is nothing
        // left to show it with, and the window must go on.
    }
}

}  // namespace EventoProtegido
