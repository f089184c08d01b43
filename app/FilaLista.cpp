#include "FilaLista.h"
#include "ComparacionTextos.h"
#include "VbText.h"
#include <QDateTime>
#include <algorithm>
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
    for (int i = 0; i <= Columnas; ++i) {
        m_inicio[i] = static_cast<quint32>(m_texto.size());
        m_texto += i == Columnas ? clave : celdas.value(i);
    }
    m_inicio[Columnas + 1] = static_cast<quint32>(m_texto.size());
    m_texto.squeeze();
}

QString FilaLista::parte(int i) const
{
    return m_texto.mid(m_inicio[i], m_inicio[i + 1] - m_inicio[i]);
}

QString FilaLista::celda(int column) const
{
    return column >= 0 && column < Columnas ? parte(column) : QString();
}

std::vector<int> FilaLista::ordenar(const std::vector<FilaLista>& filas, int columna, bool numerica,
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
