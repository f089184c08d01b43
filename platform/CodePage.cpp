#include "CodePage.h"
#include <QList>
#include <algorithm>
#include <array>

namespace CodePage {
namespace {
// Bytes 0x80 to 0x9F of Windows-1252. The five bytes the code page leaves undefined
// stand for the C1 control of the same number, as Windows itself converts them.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < High.size(); ++i) {
        if (High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}
}  // namespace

QByteArray toAnsi(const QString& text)
{
    // Most texts are plain ASCII, the same bytes in every code page.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLatin1();
    QByteArray bytes;
    bytes.reserve(text.size());
    // By code point, so a character outside the basic plane becomes one '?', not two.
    for (uint c : text.toUcs4())
        bytes.append(toByte(c));
    return bytes;
}

QString fromAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* letra = text.data();
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *letra++ = u >= 0x80 && u < 0xA0 ? QChar(High[u - 0x80]) : QChar(u);
    }
    return text;
}

QByteArray field(const QString& text, int width)
{
    if (width <= 0)
        return QByteArray();
    QByteArray bytes(width, Qt::Uninitialized);
    fieldInto(bytes.data(), text, width);
    return bytes;
}

void fieldInto(char* destino, const QString& text, int width)
{
    if (width <= 0)
        return;
    // Plain ASCII, as most fields are, is copied as it is; any other text goes by code
    // point, so a character outside the basic plane takes one byte ('?'), not two.
    const QChar* letras = text.constData();
    const qsizetype n = text.size();
    int escritos = 0;
    for (qsizetype i = 0; i < n && escritos < width; ++i) {
        const char16_t u = letras[i].unicode();
        if (u < 0x80) {
            destino[escritos++] = static_cast<char>(u);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(letras[i + 1].unicode()))
            c = QChar::surrogateToUcs4(u, letras[++i].unicode());
        destino[escritos++] = toByte(c);
    }
    std::fill(destino + escritos, destino + width, ' ');
}
}  // namespace CodePage
