#include "FilaLista.h"
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

FilaLista::FilaLista(const QStringList& celdas, const QString& clave)
{
    QStringList partes = celdas.mid(0, Columnas);
    while (partes.size() < Columnas)
        partes.append(QString());
    partes.append(clave);
    guardar(partes);
}

void FilaLista::guardar(const QStringList& partes)
{
    m_texto.clear();
    for (int i = 0; i < partes.size(); ++i) {
        m_inicio[i] = static_cast<quint32>(m_texto.size());
        m_texto += partes[i];
    }
    m_inicio[partes.size()] = static_cast<quint32>(m_texto.size());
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

QVariant FilaLista::data(int column, int role) const
{
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < Columnas)
        return parte(column);
    if (role == Qt::UserRole && column == 0)
        return clave();
    return QTreeWidgetItem::data(column, role);
}

void FilaLista::setData(int column, int role, const QVariant& value)
{
    const bool texto = (role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < Columnas;
    if (!texto && !(role == Qt::UserRole && column == 0)) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    QStringList partes;
    for (int i = 0; i <= Columnas; ++i)
        partes.append(parte(i));
    partes[texto ? column : Columnas] = value.toString();
    guardar(partes);
    emitDataChanged();
}

void FilaLista::ordenar(QTreeWidget* lista, int columna, Qt::SortOrder orden)
{
    // Each text is read and folded once, not at every comparison.
    struct Clave {
        QString texto;
        QTreeWidgetItem* fila;
    };
    const QList<QTreeWidgetItem*> filas = lista->invisibleRootItem()->takeChildren();
    std::vector<Clave> claves;
    claves.reserve(filas.size());
    for (QTreeWidgetItem* f : filas)
        claves.push_back({f->text(columna).toCaseFolded(), f});
    if (orden == Qt::AscendingOrder)
        std::stable_sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) { return a.texto < b.texto; });
    else
        std::stable_sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) { return b.texto < a.texto; });
    QList<QTreeWidgetItem*> ordenadas;
    ordenadas.reserve(filas.size());
    for (const Clave& c : claves)
        ordenadas.append(c.fila);
    lista->addTopLevelItems(ordenadas);
    lista->header()->setSortIndicator(columna, orden);
}
