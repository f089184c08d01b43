#pragma once
// Runs an action on the access dialog as soon as it is shown modally, so a test can
// type into it while the code under test waits for it. The watch ends when the
// returned timer is destroyed, so it cannot reach into a later test.
#include "frmAcceso.h"
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

[[nodiscard]] inline std::unique_ptr<QTimer> alMostrarseAcceso(std::function<void(frmAcceso*)> accion)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, t, [t, accion] {
        auto* ventana = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible())
            return;
        t->stop();
        accion(ventana);
    });
    timer->start();
    return timer;
}
