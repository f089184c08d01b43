/*
 * Table model over a copied grid of values. setDatos replaces everything inside a model reset.
 * data gives display text through VbText::str, the raw value for editing and an alignment by kind.
 * sort reorders the rows in place and keeps persistent indexes on the same rows.
 */
#include "PlanillaModelo.h"
#include "VbText.h"
#include <algorithm>
#include <numeric>

namespace {

bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    }
    return false;
}

bool esFecha(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

// Plain dates become the start of their day, so dates and date-times compare on one scale.
QDateTime fecha(const QVariant& v) { return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime(); }

// -1, 0 or 1. Values of different kinds compare by kind (Null, number, date, text).
int comparar(const QVariant& a, const QVariant& b)
{
    // Ranks: Null 0, number 1, date 2, anything else 3, so ascending puts Nulls first; bools and
    // strings share rank 3 and compare by their trimmed text, ignoring case.
    const auto clase = [](const QVariant& v) { return v.isNull() ? 0 : esNumero(v) ? 1 : esFecha(v) ? 2 : 3; };
    const int ca = clase(a), cb = clase(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0: return 0;
    case 1: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: {
        const QDateTime x = fecha(a), y = fecha(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    }
    const int c = a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

PlanillaModelo::PlanillaModelo(QObject* parent) : QAbstractTableModel(parent) {}

void PlanillaModelo::setDatos(const QStringList& columnas, const QList<QVariantList>& filas)
{
    beginResetModel();
    m_columnas = columnas;
    m_filas = filas;
    endResetModel();
}

int PlanillaModelo::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_filas.size(); }

int PlanillaModelo::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columnas.size(); }

QVariant PlanillaModelo::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_filas.size() || index.column() >= m_columnas.size())
        return QVariant();
    // value() gives an empty variant when a row is shorter than the column list, so short rows
    // show as blank cells.
    const QVariant& v = m_filas.at(index.row()).value(index.column());
    switch (role) {
    case Qt::DisplayRole: return texto(index.row(), index.column());
    case Qt::EditRole: return v;
    case Qt::TextAlignmentRole:
        return esNumero(v) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant PlanillaModelo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_columnas.value(section);
    // The vertical header numbers rows from 1.
    return section + 1;
}

void PlanillaModelo::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columnas.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are taken after layoutAboutToBeChanged and before any row moves, as the
    // layout-change protocol requires.
    const QModelIndexList antes = persistentIndexList();
    QList<int> orden(m_filas.size());
    std::iota(orden.begin(), orden.end(), 0);
    // A stable sort keeps equal keys in their current order; descending tests c > 0 instead of
    // reversing the result, so ties keep that order too.
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        const int c = comparar(m_filas.at(x).value(column), m_filas.at(y).value(column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<QVariantList> filas;
    filas.reserve(m_filas.size());
    // nuevaFila maps an old row to its new row: orden {2,0,1} gives rows [old 2, old 0, old 1] and
    // nuevaFila[2]=0, [0]=1, [1]=2.
    QList<int> nuevaFila(m_filas.size());
    for (int i = 0; i < orden.size(); ++i) {
        filas << m_filas.at(orden.at(i));
        nuevaFila[orden.at(i)] = i;
    }
    m_filas = filas;
    QModelIndexList despues;
    for (const QModelIndex& i : antes)
        despues << index(nuevaFila.at(i.row()), i.column());
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Out-of-range rows or columns give an empty variant, which is formatted like any other.
QString PlanillaModelo::texto(int row, int column) const { return VbText::str(m_filas.value(row).value(column)); }
