#pragma once
// A row of the voucher lists. Its cells and its key are kept in one text and shown
// through data(), so a list of 200,000 vouchers takes a fraction of the memory that
// separate item texts would. The key ("A" + Id) answers Qt::UserRole of column 0.
#include <QStringList>
#include <QTreeWidgetItem>
#include <array>

class QTreeWidget;

class FilaLista : public QTreeWidgetItem {
public:
    static constexpr int Columnas = 11;

    FilaLista(const QStringList& celdas, const QString& clave);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    QString celda(int column) const;
    QString clave() const { return parte(Columnas); }

    // Orders the rows of a list by the texts of a column, letter case ignored, rows
    // with equal texts keeping their order; the header shows the sort.
    static void ordenar(QTreeWidget* lista, int columna, Qt::SortOrder orden);

private:
    QString parte(int i) const;
    void guardar(const QStringList& partes);

    QString m_texto;                          // cells 0..10 and the key, one after another
    std::array<quint32, Columnas + 2> m_inicio{};  // where each part starts; the last: the end
};
