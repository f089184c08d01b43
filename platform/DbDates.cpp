/*
 * Parses and writes the date texts the database layer exchanges. parseDayFirst reads "d/M/yyyy"
 * and parseIso reads "yyyy-MM-dd", each with an optional time (after a blank, or "T" for ISO).
 * Both give a QDate, a QDateTime, or an invalid QVariant when the whole text does not fit. isoText
 * writes dates and date-times in ISO form, by hand for four-digit years and through Qt otherwise.
 */
#include "DbDates.h"

namespace {
// Reads 1..maxDigits digits at pos; -1 when there are none.
int readNumber(QStringView s, qsizetype& pos, int minDigits, int maxDigits)
{
    int value = 0;
    int digits = 0;
    // Reading stops at maxDigits even when more digits follow, so "12345" read with a maximum of 4
    // leaves pos at the "5". Fewer than minDigits gives -1, though pos has already moved.
    while (pos < s.size() && digits < maxDigits && s[pos].isDigit()) {
        value = value * 10 + s[pos].digitValue();
        ++pos;
        ++digits;
    }
    return digits >= minDigits ? value : -1;
}

bool expect(QStringView s, qsizetype& pos, QChar c)
{
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// "hh:mm" or "hh:mm:ss" (with optional ".fff") from pos to the end of s.
bool readTime(QStringView s, qsizetype pos, QTime* time, int hourDigitsMin)
{
    const int h = readNumber(s, pos, hourDigitsMin, 2);
    if (h < 0 || !expect(s, pos, QLatin1Char(':')))
        return false;
    const int m = readNumber(s, pos, 2, 2);
    if (m < 0)
        return false;
    int sec = 0;
    int ms = 0;
    if (expect(s, pos, QLatin1Char(':'))) {
        sec = readNumber(s, pos, 2, 2);
        if (sec < 0)
            return false;
        if (expect(s, pos, QLatin1Char('.'))) {
            const qsizetype start = pos;
            const int frac = readNumber(s, pos, 1, 3);
            if (frac < 0)
                return false;
            // The fraction is scaled to milliseconds by its digit count: ".5" gives 500, ".05"
            // gives 50 and ".123" gives 123. Digits past three are skipped, not rounded.
            ms = frac * (pos - start == 1 ? 100 : pos - start == 2 ? 10 : 1);
            while (pos < s.size() && s[pos].isDigit())
                ++pos;
        }
    }
    // The time must end the text; any trailing character fails the whole parse.
    if (pos != s.size())
        return false;
    *time = QTime(h, m, sec, ms);
    // QTime rejects parts out of range, so "25:00" fails here.
    return time->isValid();
}

QVariant dateOrDateTime(const QDate& date, QStringView rest, int hourDigitsMin)
{
    if (!date.isValid())
        return QVariant();
    // An empty rest gives a plain QDate, not a midnight QDateTime.
    if (rest.isEmpty())
        return QVariant(date);
    QTime time;
    if (!readTime(rest, 0, &time, hourDigitsMin))
        return QVariant();
    return QVariant(QDateTime(date, time));
}
}  // namespace

namespace DbDates {

QVariant parseDayFirst(QStringView text)
{
    qsizetype pos = 0;
    const int d = readNumber(text, pos, 1, 2);
    if (d < 0 || !expect(text, pos, QLatin1Char('/')))
        return QVariant();
    const int m = readNumber(text, pos, 1, 2);
    if (m < 0 || !expect(text, pos, QLatin1Char('/')))
        return QVariant();
    const int y = readNumber(text, pos, 4, 4);
    if (y < 0)
        return QVariant();
    QStringView rest = text.mid(pos);
    if (!rest.isEmpty()) {
        // A time must follow the year after a blank. "1/2/20245" fails because the year takes
        // exactly four digits and "5" is left.
        if (rest[0] != QLatin1Char(' '))
            return QVariant();
        rest = rest.trimmed();
    }
    // Day-first times may have a one-digit hour ("9:05"); ISO needs two.
    return dateOrDateTime(QDate(y, m, d), rest, 1);
}

QVariant parseIso(QStringView text)
{
    // Checking both dashes first rejects day-first and short texts before any digits are read.
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return QVariant();
    qsizetype pos = 0;
    const int y = readNumber(text, pos, 4, 4);
    if (y < 0 || !expect(text, pos, QLatin1Char('-')))
        return QVariant();
    const int m = readNumber(text, pos, 2, 2);
    if (m < 0 || !expect(text, pos, QLatin1Char('-')))
        return QVariant();
    const int d = readNumber(text, pos, 2, 2);
    if (d < 0)
        return QVariant();
    QStringView rest = text.mid(pos);
    if (!rest.isEmpty()) {
        if (rest[0] != QLatin1Char(' ') && rest[0] != QLatin1Char('T'))
            return QVariant();
        // One separator is dropped; a separator with nothing after it fails.
        rest = rest.mid(1);
        if (rest.isEmpty())
            return QVariant();
    }
    return dateOrDateTime(QDate(y, m, d), rest, 2);
}

namespace {
// Digits written in place: a statement binds a date for every row it writes, and Qt's
// formatting reads its pattern each time. Years of four digits only; any other goes
// through Qt's.
char16_t* dosCifras(char16_t* p, int n)
{
    *p++ = char16_t(u'0' + n / 10);
    *p++ = char16_t(u'0' + n % 10);
    return p;
}

// Years outside 1..9999 go through Qt's formatting.
bool cuatroCifras(const QDate& d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }

char16_t* fecha(char16_t* p, const QDate& d)
{
    // The year is written as two pairs of digits, so it is zero-padded: year 305 gives "03" then
    // "05".
    p = dosCifras(p, d.year() / 100);
    p = dosCifras(p, d.year() % 100);
    *p++ = u'-';
    p = dosCifras(p, d.month());
    *p++ = u'-';
    return dosCifras(p, d.day());
}
}  // namespace

QString isoText(const QDate& d)
{
    if (!cuatroCifras(d))
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t texto[10];
    fecha(texto, d);
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString isoText(const QDateTime& dt)
{
    if (!dt.isValid() || !cuatroCifras(dt.date()))
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime t = dt.time();
    char16_t texto[19];
    char16_t* p = fecha(texto, dt.date());
    *p++ = u' ';
    p = dosCifras(p, t.hour());
    *p++ = u':';
    p = dosCifras(p, t.minute());
    *p++ = u':';
    // Seconds end the text; milliseconds are not written, so a time's fraction is lost.
    dosCifras(p, t.second());
    return QString(reinterpret_cast<const QChar*>(texto), 19);
}

}  // namespace DbDates
