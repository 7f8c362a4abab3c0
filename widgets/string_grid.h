// A grid of text cells over a cell table: the program's lists, annotations and
// settings are shown and edited in place here. The first fixed row is drawn as
// the column headings.
#pragma once

#include "storage/cell_table.h"

#include <climits>
#include <memory>
#include <QTableView>
#include <vector>

namespace calend {

class CellTableModel;
class VisibleRowsModel;

class StringGrid : public QTableView
{
    Q_OBJECT

public:
    // A grid over a table of its own.
    explicit StringGrid(int cols = 5, int rows = 5, int fixedRows = 1, QWidget *parent = nullptr);
    // A grid over a table kept elsewhere, which must outlive the grid.
    explicit StringGrid(CellTable &table, QWidget *parent = nullptr);
    ~StringGrid() override;

    CellTable &table() { return table_; }
    const CellTable &table() const { return table_; }
    CellTableModel *cellModel() const { return model_; }
    // The rows shown of the table (the view's model): all, or those a search found.
    VisibleRowsModel *visibleRows() const { return shown_; }

    // Throws Error("Grid index out of range") for a column outside the grid.
    void setColWidth(int col, int width);
    int colWidth(int col) const;

    void setDefaultRowHeight(int height);
    int defaultRowHeight() const;

    // Column names for a grid without a heading row: read out by assistive
    // technology, never drawn.
    void setColumnLabels(const QStringList &labels);

    void setSelectAction(CellTable::SelectAction action) { table_.setSelectAction(std::move(action)); }

    // Only the first `count` columns take typing in the grid (the annotations type
    // their text in a memo beside it): no editor opens in the others, the view does
    // not scroll to them, and Tab from an editor leaves the grid rather than moving
    // into one of them.
    void setTypedColumns(int count) { typedColumns_ = count; }
    bool takesTyping(int col) const { return col < typedColumns_; }

    static constexpr int kDefaultColWidth = 64;

    // A cell wider than the view is brought in by its left edge, where its text
    // starts, rather than scrolled to its right end.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // A cell editor opened: what is typed now is a new edit of the cell.
    void editorOpened(int col, int row);
    // Typed or pasted text holds characters that Windows-1252 cannot store.
    void unencodableTyped(const QString &characters);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    StringGrid(std::unique_ptr<CellTable> own, CellTable *external, QWidget *parent);
    void followTableCurrent();
    void applyHeadingRows();
    void applyColumnWidths();
    void rememberColumnWidth(int col, int width);

    std::unique_ptr<CellTable> ownTable_;
    CellTable &table_;
    CellTableModel *model_;
    VisibleRowsModel *shown_;
    std::vector<int> colWidths_;
    bool syncing_ = false;
    int typedColumns_ = INT_MAX;
};

} // namespace calend
