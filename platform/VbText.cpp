#include "VbText.h"
#include <QLocale>
#include <charconv>
#include <string>
#include <cmath>
#include <string_view>
#include <QRegularExpression>
#include <QTime>

namespace VbText {
namespace {
QString dateText(const QDate& d)
{
    // Written by hand for the years a voucher has: formatting through the calendar costs
    // more than the rest of a listed row.
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (!d.isValid() || year < 1000 || year > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const char16_t text[10] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'/',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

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

// Qt rounds a value that lies exactly halfway at the fifteenth digit away from zero, the
// standard library to the even digit: such a value is moved off the tie, away from zero.
double halfAwayFromZero(double value)
{
    char probe[32];
    auto end = std::to_chars(probe, probe + sizeof probe, value, std::chars_format::scientific, 16).ptr;
    const std::string_view seventeen(probe, end - probe);
    const size_t first = seventeen.front() == '-' ? 1 : 0;
    // d.dddddddddddddd|50e..: the sixteenth and seventeenth digits
    if (seventeen.substr(first + 16, 2) != "50")
        return value;
    static thread_local char exact[800];
    end = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 770).ptr;
    const std::string_view all(exact, end - exact);
    const std::string_view beyond = all.substr(first + 16, all.find('e') - first - 16);
    if (beyond.front() != '5' || beyond.find_first_not_of('0', 1) != std::string_view::npos)
        return value;
    return std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
}
// Amounts, weights and volumes have a few decimals: such a value is the double nearest
// to some integer r over 10^k with r of at most fifteen digits, and then r is both its
// fifteen-digit rounding and its shortest form. Written straight from r; false for any
// other value.
bool escritoCorto(double value, QString& text)
{
    static constexpr double potencias[] = {1, 10, 100, 1000, 10000};
    constexpr double limite = 1e15;  // r below it has at most fifteen digits
    for (int k = 0; k < 5; ++k) {
        const double escalado = value * potencias[k];
        if (!(std::fabs(escalado) < limite))
            return false;
        const double entero = std::nearbyint(escalado);
        if (entero / potencias[k] != value)
            continue;
        // The digits backwards, at least one of them before the separator; the least k
        // that fits leaves no trailing zero among the decimals.
        unsigned long long r = static_cast<unsigned long long>(std::fabs(entero));
        char16_t cifras[24];
        int n = 0;
        for (; r != 0 || n <= k; r /= 10)
            cifras[n++] = char16_t(u'0' + r % 10);
        char16_t salida[32];
        int m = 0;
        if (entero < 0)
            salida[m++] = u'-';
        for (int i = n - 1; i >= 0; --i) {
            salida[m++] = cifras[i];
            if (i == k && k > 0)
                salida[m++] = decimalSeparator().unicode();
        }
        text = QString(reinterpret_cast<const QChar*>(salida), m);
        return true;
    }
    return false;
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
        const QTime t = dt.time();
        const char16_t hms[9] = {u' ', char16_t(u'0' + t.hour() / 10), char16_t(u'0' + t.hour() % 10), u':',
                                 char16_t(u'0' + t.minute() / 10), char16_t(u'0' + t.minute() % 10), u':',
                                 char16_t(u'0' + t.second() / 10), char16_t(u'0' + t.second() % 10)};
        return dateText(dt.date()) + QString(reinterpret_cast<const QChar*>(hms), 9);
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
    if (QString corto; escritoCorto(value, corto))
        return corto;
    // Fifteen significant digits, as VB shows a Double, then the shortest digits that read
    // back as that value, written without an exponent: both exactly rounded, as Qt's own
    // conversions, without their locale machinery.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, halfAwayFromZero(value), std::chars_format::general, 15);
    double rounded = 0;
    std::from_chars(buffer, written.ptr, rounded);
    if (rounded == 0)
        return QStringLiteral("0");
    written = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::scientific);
    const std::string_view shortest(buffer, written.ptr - buffer);  // -d.ddde+XX
    const size_t e = shortest.find('e');
    const bool negative = shortest.front() == '-';
    std::string digits;
    for (char ch : shortest.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (ch != '.')
            digits += ch;
    int exponent = 0;
    std::from_chars(shortest.data() + e + (shortest[e + 1] == '+' ? 2 : 1), shortest.data() + shortest.size(), exponent);
    const qsizetype whole = exponent + 1;  // digits before the separator
    const qsizetype count = qsizetype(digits.size());
    std::string text = negative ? "-" : "";
    if (whole <= 0)
        text += "0." + std::string(-whole, '0') + digits;
    else if (whole >= count)
        text += digits + std::string(whole - count, '0');
    else
        text += digits.substr(0, whole) + '.' + digits.substr(whole);
    QString result = QString::fromLatin1(text.data(), qsizetype(text.size()));
    const QChar separator = decimalSeparator();
    if (separator != QLatin1Char('.'))
        result.replace(QLatin1Char('.'), separator);
    return result;
}

QChar decimalSeparator()
{
    // The system's regional setting is read once by Qt; so is its separator here.
    static const QChar separator = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.isEmpty() ? QLatin1Char('.') : point.at(0);
    }();
    return separator;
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
