#pragma once
// The rows of one voucher list behind its view: the eleven cells of each voucher, its
// key (Qt::UserRole of column 0: "A" + Id) and, in the pending list, its tick (the
// check state of column 0). Rows can be added in batches: they count for the view only
// once shown. Number columns are right-aligned and sort by value. The widest texts of
// each column are kept as rows arrive, so the columns can be sized without measuring
// every row.
#include "FilaLista.h"
#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <deque>
#include <unordered_set>
#include <vector>

class ModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloLista(QObject* parent = nullptr);

    // Empties the list and gives it these columns.
    void encolumnar(const QStringList& encabezados, const QSet<int>& numericas);
    // Adds a row, not shown until mostrar(); false (nothing added) when its key is
    // already in the list.
    bool agregar(const QString& clave, const QStringList& celdas, bool conTilde);
    // Shows the rows added since the last call.
    void mostrar();
    // Shows every row, then orders them by a column; ties keep their order.
    void ordenar(int columna, Qt::SortOrder orden);

    int filas() const { return static_cast<int>(m_filas.size()); }  // shown or not
    const FilaLista& fila(int i) const { return m_filas[static_cast<size_t>(i)]; }
    bool esNumerica(int columna) const { return m_numericas.contains(columna); }
    // The texts of a column that may show widest (the header's included): the few
    // longest by a guess from their characters, to be measured by the view.
    QStringList masAnchos(int columna) const { return m_masAnchos.at(static_cast<size_t>(columna)).textos; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_encabezados;
    QSet<int> m_numericas;
    // In blocks, not one array: a list that grows is never copied whole to a bigger one.
    std::deque<FilaLista> m_filas;
    int m_mostradas = 0;
    // The rows by their keys, which the rows themselves keep.
    struct HashDeFila {
        using is_transparent = void;
        const std::deque<FilaLista>* filas;
        size_t operator()(int i) const { return (*filas)[static_cast<size_t>(i)].hashClave(); }
        size_t operator()(QStringView clave) const { return FilaLista::hashTexto(clave); }
    };
    struct MismaClave {
        using is_transparent = void;
        const std::deque<FilaLista>* filas;
        bool operator()(int a, int b) const { return a == b; }
        bool operator()(QStringView c, int i) const { return (*filas)[static_cast<size_t>(i)].esClave(c); }
        bool operator()(int i, QStringView c) const { return (*filas)[static_cast<size_t>(i)].esClave(c); }
    };
    std::unordered_set<int, HashDeFila, MismaClave> m_claves{0, HashDeFila{&m_filas}, MismaClave{&m_filas}};
    void indexarClaves();
    struct Candidatos {
        static constexpr int Cuantos = 16;
        QStringList textos;
        QList<qsizetype> pesos;  // the guessed width of each
        qsizetype minimo = 0;    // the least of them
        void considerar(const QString& texto);
    };
    std::vector<Candidatos> m_masAnchos;  // by column
};
