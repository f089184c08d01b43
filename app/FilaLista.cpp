/*
 * Packs a row's eleven cells and its key into one heap block, measuring every part first to choose
 * Latin-1 or UTF-16 and 16- or 32-bit starts, then copying. The starts live inline in m_inicio,
 * or, for a row over 65,535 characters, as a 52-byte prefix at the head of the block. parte,
 * esClave and hashClave read back through inicio and datos. ordenar sorts row indices: by date
 * moments when fechas finds a date column, otherwise by ComparacionTextos.
 */
#include "FilaLista.h"
#include "ComparacionTextos.h"
#include "VbText.h"
#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {
// The smallest moment, so an empty cell sorts before every date in ascending order.
constexpr qint64 SinFecha = std::numeric_limits<qint64>::min();

// The moments (seconds) of a column whose every filled cell is a day-first date
// ("03/12/2026", "03/12/2026 08:15:00"), an empty cell before every date; none when a
// cell is no date. As texts, day first, 04/11 would follow 03/12.
std::vector<qint64> fechas(const std::deque<FilaLista>& filas, int columna)
{
    std::vector<qint64> momentos;
    momentos.reserve(filas.size());
    bool alguna = false;
    for (const FilaLista& f : filas) {
        const QString limpio = f.celda(columna).trimmed();
        if (limpio.isEmpty()) {
            momentos.push_back(SinFecha);
            continue;
        }
        const QDateTime m = VbText::parseDate(limpio);
        if (!m.isValid())
            return {};
        // Seconds from the Julian day plus the time of day; 08:15:00 adds 29,700 seconds to its
        // day's start.
        momentos.push_back(m.date().toJulianDay() * 86400 + m.time().msecsSinceStartOfDay() / 1000);
        alguna = true;
    }
    // A column whose cells are all empty has no dates, so it sorts as text.
    return alguna ? momentos : std::vector<qint64>{};
}
}  // namespace

namespace {
// Thirteen 32-bit starts (eleven cells, the key, the end): 52 bytes ahead of the text.
constexpr qsizetype Prefijo = (FilaLista::Columnas + 2) * qsizetype(sizeof(quint32));
}  // namespace

FilaLista::FilaLista(const QStringList& celdas, const QString& clave, Tilde tilde_) : tilde(tilde_)
{
    std::array<quint32, Columnas + 2> inicios{};
    qsizetype largo = 0;
    // First pass: the starts and whether any character needs UTF-16. Part Columnas is the key; a
    // missing cell reads as empty through value().
    for (int i = 0; i <= Columnas; ++i) {
        const QString& parte = i == Columnas ? clave : celdas.value(i);
        inicios[i] = static_cast<quint32>(largo);
        largo += parte.size();
        for (const QChar c : parte)
            m_ancho = m_ancho || c.unicode() > 0xFF;
    }
    inicios[Columnas + 1] = static_cast<quint32>(largo);
    // The end start must fit in 16 bits to stay inline.
    m_largo = largo > 0xFFFF;
    const qsizetype prefijo = m_largo ? Prefijo : 0;
    // 100 Latin-1 characters take 100 bytes; one character above 0xFF makes the whole row 200
    // bytes; a long row adds 52.
    m_texto = std::make_unique_for_overwrite<char[]>(size_t(prefijo + (m_ancho ? largo * qsizetype(sizeof(QChar)) : largo)));
    if (m_largo)
        memcpy(m_texto.get(), inicios.data(), size_t(Prefijo));
    else
        for (int i = 0; i < Columnas + 2; ++i)
            m_inicio[i] = static_cast<quint16>(inicios[i]);
    char* destino = m_texto.get() + prefijo;
    for (int i = 0; i <= Columnas; ++i) {
        // Second pass. Narrowing to char keeps every value, as m_ancho is false only when no unit
        // exceeds 0xFF.
        const QString parte = i == Columnas ? clave : celdas.value(i);
        if (m_ancho) {
            memcpy(destino, parte.constData(), size_t(parte.size()) * sizeof(QChar));
            destino += parte.size() * qsizetype(sizeof(QChar));
        } else {
            for (const QChar c : parte)
                *destino++ = static_cast<char>(c.unicode());
        }
    }
}

FilaLista::FilaLista(const FilaLista& otra)
    : tilde(otra.tilde), m_ancho(otra.m_ancho), m_largo(otra.m_largo), m_inicio(otra.m_inicio)
{
    // Copies exactly the bytes held, the prefix included; inline starts come with m_inicio.
    const qsizetype n = otra.bytes();
    m_texto = std::make_unique_for_overwrite<char[]>(size_t(n));
    memcpy(m_texto.get(), otra.m_texto.get(), size_t(n));
}

FilaLista& FilaLista::operator=(const FilaLista& otra)
{
    if (this != &otra)
        *this = FilaLista(otra);
    return *this;
}

qsizetype FilaLista::inicio(int i) const
{
    if (!m_largo)
        return m_inicio[i];
    quint32 n = 0;
    // memcpy reads the start without assuming the alignment of the block.
    memcpy(&n, m_texto.get() + i * qsizetype(sizeof(quint32)), sizeof n);
    return n;
}

const char* FilaLista::datos() const { return m_texto.get() + (m_largo ? Prefijo : 0); }

qsizetype FilaLista::bytes() const
{
    // The end start counts characters; two bytes each when wide.
    return (m_largo ? Prefijo : 0) + inicio(Columnas + 1) * (m_ancho ? qsizetype(sizeof(QChar)) : 1);
}

QString FilaLista::parte(int i) const
{
    const qsizetype desde = inicio(i);
    const qsizetype largo = inicio(i + 1) - desde;
    if (m_ancho)
        return QString(reinterpret_cast<const QChar*>(datos()) + desde, largo);
    return QString::fromLatin1(datos() + desde, largo);
}

namespace {
// FNV-1a over the UTF-16 code units, whichever way the text is kept.
template <typename Letra>
size_t fnv(const Letra* letras, qsizetype n)
{
    size_t h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < n; ++i) {
        // A Latin-1 byte widens to the same value as its UTF-16 unit, so a narrow key hashes as
        // hashTexto hashes the same text.
        h ^= static_cast<char16_t>(letras[i]);
        h *= 1099511628211ULL;
    }
    return h;
}
}  // namespace

size_t FilaLista::hashTexto(QStringView texto) { return fnv(texto.utf16(), texto.size()); }

size_t FilaLista::hashClave() const
{
    const qsizetype desde = inicio(Columnas);
    const qsizetype largo = inicio(Columnas + 1) - desde;
    if (m_ancho)
        return fnv(reinterpret_cast<const char16_t*>(datos()) + desde, largo);
    return fnv(reinterpret_cast<const unsigned char*>(datos()) + desde, largo);
}

bool FilaLista::esClave(QStringView clave) const
{
    const qsizetype desde = inicio(Columnas);
    const qsizetype largo = inicio(Columnas + 1) - desde;
    // Lengths are compared first, without touching the characters.
    if (clave.size() != largo)
        return false;
    if (m_ancho)
        return clave == QStringView(reinterpret_cast<const char16_t*>(datos()) + desde, largo);
    // A UTF-16 view compared with the Latin-1 bytes, character by character.
    return clave == QLatin1StringView(datos() + desde, largo);
}

QString FilaLista::celda(int column) const
{
    // The key's index and any other column out of range give an empty text.
    return column >= 0 && column < Columnas ? parte(column) : QString();
}

std::vector<int> FilaLista::ordenar(const std::deque<FilaLista>& filas, int columna, bool numerica,
                                    Qt::SortOrder orden)
{
    std::vector<int> lugares(filas.size());
    std::iota(lugares.begin(), lugares.end(), 0);
    const bool creciente = orden == Qt::AscendingOrder;
    // A column of dates sorts by its moments alone, without a list of its texts.
    const std::vector<qint64> momentos = numerica ? std::vector<qint64>{} : fechas(filas, columna);
    if (!momentos.empty()) {
        std::stable_sort(lugares.begin(), lugares.end(), [&](int a, int b) {
            // Descending swaps the operands rather than negating, so equal moments still keep
            // their order.
            return creciente ? momentos[a] < momentos[b] : momentos[b] < momentos[a];
        });
        return lugares;
    }
    // Each text is read once, not at every comparison.
    std::vector<QString> textos;
    textos.reserve(filas.size());
    for (const FilaLista& f : filas)
        textos.push_back(f.celda(columna));
    std::stable_sort(lugares.begin(), lugares.end(), [&](int a, int b) {
        const int c = ComparacionTextos::comparar(textos[a], textos[b], numerica);
        // c equal to 0 is false both ways, so the stable sort keeps equal texts in place.
        return creciente ? c < 0 : c > 0;
    });
    return lugares;
}
