/*
 * Holds a voucher list for a Qt view. Rows go into a deque and are indexed by key in a hash set of
 * row positions, but reach the view only when mostrar() announces them, since rowCount reports
 * only the shown count. Sorting shows every row first, permutes the deque in place, rebuilds the
 * key index and moves the view's persistent indexes to the rows' new places. For each column, a
 * short list of the texts guessed widest is updated as each row is added.
 */
#include "ModeloLista.h"
#include <algorithm>

namespace {
// A cheap guess at how wide a text shows: a blank is about half a character. The
// number columns come padded with blanks to one length, so it is their digits that
// tell the widest.
qsizetype anchura(const QString& texto)
{
    return 2 * texto.size() - texto.count(QLatin1Char(' '));
}
}  // namespace

void ModeloLista::Candidatos::considerar(const QString& texto)
{
    const qsizetype peso = anchura(texto);
    // A full list takes a text only when it guesses wider than the narrowest kept one, and ties
    // are turned away: with sixteen kept and a minimum of 12, a text weighing 12 is dropped, while
    // one weighing 14 replaces the first text weighing 12.
    if (textos.size() == Cuantos && peso <= minimo)
        return;
    // Repeats are skipped, so one common value cannot fill all the places.
    if (textos.contains(texto))
        return;
    if (textos.size() == Cuantos) {
        const qsizetype i = pesos.indexOf(minimo);
        textos.removeAt(i);
        pesos.removeAt(i);
    }
    textos.append(texto);
    pesos.append(peso);
    minimo = *std::min_element(pesos.cbegin(), pesos.cend());
}

ModeloLista::ModeloLista(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloLista::encolumnar(const QStringList& encabezados, const QSet<int>& numericas)
{
    beginResetModel();
    m_encabezados = encabezados;
    m_numericas = numericas;
    m_filas = {};
    m_mostradas = 0;
    m_claves.clear();
    // Each column starts afresh with its header text, so a header wider than every cell still
    // sizes its column.
    m_masAnchos.assign(static_cast<size_t>(encabezados.size()), {});
    for (int c = 0; c < encabezados.size(); ++c)
        m_masAnchos[static_cast<size_t>(c)].considerar(encabezados[c]);
    endResetModel();
}

bool ModeloLista::agregar(const QString& clave, const QStringList& celdas, bool conTilde)
{
    // The lookup hashes the text the same way the rows hash their keys, so no row has to be built
    // to search.
    if (m_claves.find(QStringView(clave)) != m_claves.end())
        return false;
    // A row given a tick starts unticked.
    m_filas.emplace_back(celdas, clave, conTilde ? FilaLista::Tilde::Sin : FilaLista::Tilde::Ninguna);
    // The set stores the new row's position, and its hash reads the key from the row just added.
    m_claves.insert(filas() - 1);
    for (int c = 0; c < static_cast<int>(m_masAnchos.size()) && c < celdas.size(); ++c)
        m_masAnchos[static_cast<size_t>(c)].considerar(celdas[c]);
    return true;
}

void ModeloLista::indexarClaves()
{
    m_claves.clear();
    for (int i = 0; i < filas(); ++i)
        m_claves.insert(i);
}

void ModeloLista::mostrar()
{
    if (m_mostradas == filas())
        return;
    // Only the range not yet announced is inserted; a call with no new rows has returned above.
    beginInsertRows(QModelIndex(), m_mostradas, filas() - 1);
    m_mostradas = filas();
    endInsertRows();
}

void ModeloLista::ordenar(int columna, Qt::SortOrder orden)
{
    mostrar();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> lugares = FilaLista::ordenar(m_filas, columna, esNumerica(columna), orden);
    std::vector<int> nuevoLugar(m_filas.size());
    // lugares[i] is the old position of the row that goes to i; nuevoLugar is the inverse, the new
    // position of each old row.
    for (size_t i = 0; i < lugares.size(); ++i)
        nuevoLugar[static_cast<size_t>(lugares[i])] = static_cast<int>(i);
    // The rows go to their places in place, a cycle of the permutation at a time: no
    // second copy of a long list.
    std::vector<bool> puesta(m_filas.size(), false);
    for (size_t inicio = 0; inicio < m_filas.size(); ++inicio) {
        if (puesta[inicio])
            continue;
        // With lugares {2,0,1}, old row 0 is set aside, place 0 takes old row 2, place 2 takes old
        // row 1, and place 1, whose source is the start, takes the set-aside row, giving old rows
        // 2, 0, 1.
        FilaLista aparte = std::move(m_filas[inicio]);
        size_t hueco = inicio;
        for (;;) {
            const auto desde = static_cast<size_t>(lugares[hueco]);
            puesta[hueco] = true;
            if (desde == inicio)
                break;
            m_filas[hueco] = std::move(m_filas[desde]);
            hueco = desde;
        }
        m_filas[hueco] = std::move(aparte);
    }
    // The key set stores positions, which have all changed, so it is filled again.
    indexarClaves();
    // The view's current and selected rows follow their vouchers.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    despues.reserve(antes.size());
    for (const QModelIndex& i : antes)
        despues.append(index(nuevoLugar[static_cast<size_t>(i.row())], i.column()));
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ModeloLista::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_mostradas;
}

int ModeloLista::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_encabezados.size());
}

QVariant ModeloLista::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_mostradas)
        return {};
    const FilaLista& f = fila(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return f.celda(index.column());
    case Qt::UserRole:
        // Column 0 carries the row key so that callers can read it back through the view.
        return index.column() == 0 ? QVariant(f.clave()) : QVariant();
    case Qt::CheckStateRole:
        if (index.column() != 0 || f.tilde == FilaLista::Tilde::Ninguna)
            return {};
        return f.tilde == FilaLista::Tilde::Con ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (esNumerica(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

bool ModeloLista::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the tick changes; the texts are never edited.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || index.row() >= m_mostradas)
        return false;
    FilaLista& f = m_filas[static_cast<size_t>(index.row())];
    if (f.tilde == FilaLista::Tilde::Ninguna)
        return false;
    // Any state other than Checked, partially checked included, is stored as unticked.
    f.tilde = value.value<Qt::CheckState>() == Qt::Checked ? FilaLista::Tilde::Con : FilaLista::Tilde::Sin;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ModeloLista::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0 && index.row() < m_mostradas && fila(index.row()).tilde != FilaLista::Tilde::Ninguna)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloLista::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_encabezados.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_encabezados[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (esNumerica(section) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}
