#pragma once
// Date texts as the database layer meets them: day-first texts typed or written by
// the program (dd/mm/yyyy, optionally hh:mm[:ss]) and the ISO texts in which SQLite
// keeps DATE and DATETIME columns (yyyy-mm-dd, yyyy-mm-dd hh:mm:ss).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace DbDates {
// A day-first date text; an invalid QVariant when the text is not exactly one.
// Gives a QDate without a time part, a QDateTime with one.
QVariant parseDayFirst(QStringView text);
// An ISO date or date-time text (a "T" between date and time is accepted,
// fractions of a second are kept); an invalid QVariant when it is not exactly one.
QVariant parseIso(QStringView text);
// The stored form: "yyyy-MM-dd" for a date, "yyyy-MM-dd hh:mm:ss" for a date-time.
QString isoText(const QDate& d);
QString isoText(const QDateTime& dt);
}  // namespace DbDates
