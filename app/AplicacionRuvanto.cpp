#include "AplicacionRuvanto.h"
#include "EventoProtegido.h"

AplicacionRuvanto::AplicacionRuvanto(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacionRuvanto::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        EventoProtegido::mostrar(std::current_exception(), receiver ? receiver->objectName() : QString());
        return false;
    }
}
