// A Qt model over a cell table. The table stays the only copy of the data, so
// hidden cells keep their text and every program rule of the table holds. Cells become
// QStrings only when asked for (the rows painted, the cell edited), and a very long
// cell shows only its start (DisplayRole); EditRole gives its whole text.
#pragma once

#include "storage/cell_table.h"

#include <functional>
#include <QAbstractTableModel>
#include <string_view>

namespace calend {

// It is the table's listener, or hears the table through one that passes every notice on.
class CellTableModel : public QAbstractTableModel, public CellTable::Listener
{
    Q_OBJECT

public:
    explicit CellTableModel(CellTable &table, QObject *parent = nullptr);
    ~CellTableModel() override;

    CellTable &table() { return table_; }
    // Where text typed into a cell goes instead of straight into the table (a page's
    // undo history); it stores the text through CellTable::setCell.
    using EditHandler = std::function<void(int col, int row, std::string_view text)>;
    void setEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }
    // What an entry row shows beside its text (DecorationRole, ToolTipRole): asked
    // only for the cells painted or pointed at.
    using CellExtras = std::function<QVariant(int col, int row, int role)>;
    void setCellExtras(CellExtras extras) { extras_ = std::move(extras); }
    // Column names of a grid that has no heading row (for assistive technology).
    void setColumnLabels(const QStringList &labels);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column headings come from the first fixed row.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void currentCellChanged(int col, int row);
    void headingRowsChanged();
    void tableReset();
    void columnsChanged();

private:
    void countsAboutToChange(int newCols, int newRows) override;
    void countsChanged(int oldCols, int oldRows) override;
    void aboutToReset() override;
    void reset() override;
    void cellsChanged(int firstRow, int lastRow) override;
    void currentChanged(int col, int row) override;
    void fixedRowsChanged() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;

    enum class Pending
    {
        None,
        InsertRows,
        RemoveRows,
        InsertColumns,
        RemoveColumns
    };

    CellTable &table_;
    QStringList columnLabels_;
    Pending pending_ = Pending::None;
    EditHandler editHandler_;
    CellExtras extras_;
};

} // namespace calend
