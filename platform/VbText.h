#pragma once
// Values shown as text the way the original did: numbers with the locale's
// decimal separator and no thousands separator, dates day first.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace VbText {
QString str(const QVariant& v);  // Null -> ""; QDate -> dd/mm/yyyy; QDateTime -> dd/mm/yyyy hh:mm:ss (date only at midnight)
QString number(double value);    // plain number, locale decimal separator, no trailing zeros
QChar decimalSeparator();        // QLocale::system()
// Day-first date text (dd/mm/yyyy, optionally hh:mm[:ss]); invalid QDateTime when it is none.
QDateTime parseDate(const QString& text);
bool isDate(const QString& text);
}  // namespace VbText
