#pragma once
// ruvanto reporte --pdf ARCHIVO [--titulo TEXTO] [filters] [@-parameters]
// REPORTE of the toolbar with the filters set in the window's fields, written as the
// PDF file ARCHIVO instead of the preview; prints one line with the vouchers and pages.
#include <QStringList>

class QTextStream;

namespace ComandoReporte {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err);
}  // namespace ComandoReporte
