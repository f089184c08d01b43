/*
 * Brings a top-level window back onto a screen. It picks the screen under the frame's centre,
 * falling back to the window's own screen and then the primary one, and returns at once if the
 * frame already fits that screen's available area. Otherwise it shrinks the client size until the
 * frame fits, then clamps the position. It does nothing without a QGuiApplication.
 */
#include "Entorno.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace Entorno {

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
    // The frame-to-client difference is the title bar and borders, so the client size is bounded
    // to the area minus them.
    const QSize margins = frame.size() - window->size();
    const QSize size = window->size().boundedTo(area.size() - margins);
    if (size != window->size())
        window->resize(size);
    frame = window->frameGeometry();
    // QRect's right() is inclusive, hence the + 1. For an area spanning x 0 to 1919, a frame 800
    // wide at x 1500 moves to 1120. If the frame is still wider than the area, max keeps its left
    // edge at area.left().
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    window->move(x, y);
}

}  // namespace Entorno
