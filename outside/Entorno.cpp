#include "Entorno.h"
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QWidget>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace Entorno {

QString IdentidadA() { return QSysInfo::machineHostName(); }

QString IdentidadB()
{
    for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    // Started without a login environment (a service, a cron job): ask the system.
    if (const passwd* pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

void AjustarVentana(QWidget* window)
{
    if (!window || !window->isWindow() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (area.contains(frame))
        return;
    const QSize margins = frame.size() - window->size();
    const QSize size = window->size().boundedTo(area.size() - margins);
    if (size != window->size())
        window->resize(size);
    frame = window->frameGeometry();
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    window->move(x, y);
}

}  // namespace Entorno
