#include "FilaLista.h"
#include "ComparacionTextos.h"
#include "VbText.h"
#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {
constexpr qint64 SinFecha = std::numeric_limits<qint64>::min();

// The moments (seconds) of a column whose every filled cell is a day-first date
// ("03/12/2026", "03/12/2026 08:15:00"), an empty cell before every date; none when a
// cell is no date. As texts, day first, 04/11 would follow 03/12.
std::vector<qint64> fechas(const std::vector<QString>& textos)
{
    std::vector<qint64> momentos;
    momentos.reserve(textos.size());
    bool alguna = false;
    for (const QString& t : textos) {
        const QString limpio = t.trimmed();
        if (limpio.isEmpty()) {
            momentos.push_back(SinFecha);
            continue;
        }
        const QDateTime m = VbText::parseDate(limpio);
        if (!m.isValid())
            return {};
        momentos.push_back(m.date().toJulianDay() * 86400 + m.time().msecsSinceStartOfDay() / 1000);
        alguna = true;
    }
    return alguna ? momentos : std::vector<qint64>{};
}
}  // namespace

FilaLista::FilaLista(const QStringList& celdas, const QString& clave, Tilde tilde_) : tilde(tilde_)
{
    qsizetype largo = 0;
    for (int i = 0; i <= Columnas; ++i) {
        const QString& parte = i == Columnas ? clave : celdas.value(i);
        m_inicio[i] = static_cast<quint32>(largo);
        largo += parte.size();
        for (const QChar c : parte)
            m_ancho = m_ancho || c.unicode() > 0xFF;
    }
    m_inicio[Columnas + 1] = static_cast<quint32>(largo);
    m_texto.resize(m_ancho ? largo * qsizetype(sizeof(QChar)) : largo);
    char* destino = m_texto.data();
    for (int i = 0; i <= Columnas; ++i) {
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

QString FilaLista::parte(int i) const
{
    const qsizetype desde = m_inicio[i];
    const qsizetype largo = m_inicio[i + 1] - m_inicio[i];
    if (m_ancho)
        return QString(reinterpret_cast<const QChar*>(m_texto.constData()) + desde, largo);
    return QString::fromLatin1(m_texto.constData() + desde, largo);
}

QString FilaLista::celda(int column) const
{
    return column >= 0 && column < Columnas ? parte(column) : QString();
}

std::vector<int> FilaLista::ordenar(const std::deque<FilaLista>& filas, int columna, bool numerica,
                                    Qt::SortOrder orden)
{
    // Each text is read once, not at every comparison.
    std::vector<QString> textos;
    textos.reserve(filas.size());
    for (const FilaLista& f : filas)
        textos.push_back(f.celda(columna));
    std::vector<int> lugares(filas.size());
    std::iota(lugares.begin(), lugares.end(), 0);
    const bool creciente = orden == Qt::AscendingOrder;
    const std::vector<qint64> momentos = numerica ? std::vector<qint64>{} : fechas(textos);
    if (!momentos.empty()) {
        std::stable_sort(lugares.begin(), lugares.end(), [&](int a, int b) {
            return creciente ? momentos[a] < momentos[b] : momentos[b] < momentos[a];
        });
        return lugares;
    }
    std::stable_sort(lugares.begin(), lugares.end(), [&](int a, int b) {
        const int c = ComparacionTextos::comparar(textos[a], textos[b], numerica);
        return creciente ? c < 0 : c > 0;
    });
    return lugares;
}
