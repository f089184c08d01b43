#pragma once
// What "ruvanto consultar --formato csv|json" writes for other programs: CSV (RFC 4180,
// UTF-8, a header row, CRLF line ends) or JSON, numbers unformatted with a dot, dates in
// ISO form, texts trimmed. The text form of the window's lists is not here: it stays as
// the lists show it.
#include "ResumenPendientes.h"
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct FilaComprobante;
class TotalesConsulta;

namespace SalidaDatos {
enum class Formato { Texto, Csv, Json };
// "texto", "csv" or "json", any case; false for anything else.
bool leerFormato(const QString& texto, Formato& formato);

// One field of a CSV record: quoted (inner quotes doubled) when it holds a comma, a
// quote, a line end or begins or ends with a blank.
QString campoCsv(const QString& valor);
// A CSV record of the values (numbers as numero() writes them), with its line end.
QString registroCsv(const QJsonObject& valores, const QStringList& claves);
// A number without thousands separator or trailing zeros, a dot before the decimals.
QString numero(double valor);

// A voucher as other programs read it (keys of columnasFila()).
QJsonObject objetoFila(const FilaComprobante& fila);
QStringList columnasFila();
// The totals of the pending vouchers (keys of columnasTotales()).
QJsonObject objetoTotales(const TotalesConsulta& totales);
QStringList columnasTotales();
// One line of the pending work's summary (keys of columnasResumen()).
QJsonObject objetoResumen(const ResumenPendientes::Linea& linea);
QStringList columnasResumen();
}  // namespace SalidaDatos
