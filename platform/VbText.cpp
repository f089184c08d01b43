#include "VbText.h"
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace VbText {
namespace {
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Two-digit years as VB reads them: 00 to 29 are this century, 30 to 99 the last one.
int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

QDateTime combine(int year, int month, int day, const QString& h, const QString& m, const QString& s)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return QDateTime();
    QTime time(0, 0);
    if (!h.isEmpty()) {
        time = QTime(h.toInt(), m.toInt(), s.isEmpty() ? 0 : s.toInt());
        if (!time.isValid())
            return QDateTime();
    }
    return QDateTime(date, time);
}
}  // namespace

QString str(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dateText(dt.date());
        return dateText(dt.date()) + dt.time().toString(QStringLiteral(" hh:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: return number(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

QString number(double value)
{
    if (!qIsFinite(value))
        return QString::number(value);
    // Fifteen significant digits, as VB shows a Double, then the shortest plain form.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    if (rounded == 0)
        return QStringLiteral("0");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = c.toString(rounded, 'f', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), decimalSeparator());
}

QChar decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QDateTime parseDate(const QString& text)
{
    static const QRegularExpression dayFirst(QStringLiteral(
        R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    // The form the database gives dates in, which cannot be mistaken for a day-first one.
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[\sT]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = dayFirst.match(t);
    if (m.hasMatch()) {
        return combine(fullYear(m.captured(4).toInt(), m.capturedLength(4)), m.captured(3).toInt(),
                       m.captured(1).toInt(), m.captured(5), m.captured(6), m.captured(7));
    }
    m = iso.match(t);
    if (m.hasMatch()) {
        return combine(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4),
                       m.captured(5), m.captured(6));
    }
    return QDateTime();
}

bool isDate(const QString& text) { return parseDate(text).isValid(); }
}  // namespace VbText
