#pragma once
// The stock level of an article row and the colour it is drawn in.
#include <QColor>
#include <QVariant>
#include <array>

namespace ColorStock {
// The level's colour setting for a reorder point pp and a stock st:
//   pp = 0 and st > 0: nivel 1;  pp > 0 and st > pp: 2;  pp > 0 and st < pp: 3;  else 4.
QVariant nivel(double puntoPedido, double stock, const std::array<QVariant, 4>& niveles);
// A colour setting (a whole number 0xBBGGRR) as a colour.
QColor color(const QVariant& nivel);
}  // namespace ColorStock
