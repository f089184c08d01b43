/*
 * Picks one of four colour settings from reorder point and stock, and turns a setting into a
 * QColor with red in its low byte.
 */
#include "ColorStock.h"
#include "Utiles.h"
#include "VbText.h"

namespace ColorStock {

QVariant nivel(double puntoPedido, double stock, const std::array<QVariant, 4>& niveles)
{
    if (puntoPedido == 0 && stock > 0)
        return niveles[0];
    if (puntoPedido > 0 && stock > puntoPedido)
        return niveles[1];
    if (puntoPedido > 0 && stock < puntoPedido)
        return niveles[2];
    // Equal stock and reorder point, or zero for both, fall through to the fourth level.
    return niveles[3];
}

QColor color(const QVariant& nivel)
{
    const long long bgr = Utiles::ValorEntero(VbText::str(nivel));
    // 255 gives pure red, and 16711680 pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

}  // namespace ColorStock
