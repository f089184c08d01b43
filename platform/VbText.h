#pragma once
// Values shown as text the way the original did: numbers with the locale's
// decimal separator and no thousands separator, dates day first.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace VbText {
// Null -> ""; QDate -> dd/mm/yyyy; QDateTime -> dd/mm/yyyy hh:mm:ss (date only at midnight);
// QTime -> hh:mm:ss; double -> number(); bool -> "True"/"False"; anything else its plain text.
QString str(const QVariant& v);
// Plain number: up to 15 significant digits, locale decimal separator, no thousands
// separator, no exponent, no trailing zeros ("12.5", "0", "-3").
QString number(double value);
QChar decimalSeparator();        // QLocale::system()
// Day-first date text: d/m/yyyy or d/m/yy (day and month of one or two digits; "-" or "."
// also separate them), optionally followed by h:mm or h:mm:ss; two-digit years 00-29 are
// 20xx, 30-99 19xx. Also the database's yyyy-mm-dd[ hh:mm[:ss]]. Invalid QDateTime when it
// is none or names no real day.
QDateTime parseDate(const QString& text);
bool isDate(const QString& text);
}  // namespace VbText
