#include "Ocupado.h"
#include "Progreso.h"
#include <QApplication>

Ocupado::Ocupado(const QString& mensaje)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Progreso::MostrarProgreso(mensaje, false);
}

Ocupado::~Ocupado()
{
    Progreso::CerrarProgreso();
    // An error dialog on the way may have taken the cursor back already (Restablecer).
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void Ocupado::avanzar(const QString& t1, const QString& t2)
{
    // No cancel is offered: a request cannot arrive, and none is answered.
    bool cancelar = false;
    Progreso::AvanzarProgreso(cancelar, t1, t2);
}

void Ocupado::interrumpir()
{
    Progreso::CerrarProgreso();
}
