#pragma once
// The rows of the spreadsheet view, read once and held in memory, sortable by any column.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

class PlanillaModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlanillaModelo(QObject* parent = nullptr);
    void setDatos(const QStringList& columnas, const QList<QVariantList>& filas);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the value as text (numbers with the locale's separator, dates day first);
    // Edit: the value itself (Null: an invalid QVariant).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Nulls first, numbers by value, dates by date, texts ignoring case; equal rows keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString texto(int row, int column) const;

private:
    QStringList m_columnas;
    QList<QVariantList> m_filas;
};
