#include "FilaLista.h"
#include "ComparacionTextos.h"
#include <algorithm>
#include <numeric>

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
    std::stable_sort(lugares.begin(), lugares.end(), [&](int a, int b) {
        const int c = ComparacionTextos::comparar(textos[a], textos[b], numerica);
        return creciente ? c < 0 : c > 0;
    });
    return lugares;
}
