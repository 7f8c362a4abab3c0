// The data of one grid: counts, fixed (heading) rows, the current cell and the
// cell texts. Cells outside the current counts keep their text, so a grid that
// shrinks and grows again shows its old cells.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calend {

class CellTable
{
public:
    // Runs before the current cell moves, with the new column and row.
    using SelectAction = std::function<void(int col, int row)>;

    // Told about every change, so a view can follow the table.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A change of column or row count, one dimension at a time.
        virtual void countsAboutToChange(int newCols, int newRows) = 0;
        virtual void countsChanged(int oldCols, int oldRows) = 0;
        // Many changes at once (a file load); everything may have changed.
        virtual void aboutToReset() = 0;
        virtual void reset() = 0;
        virtual void cellsChanged(int firstRow, int lastRow) = 0;
        virtual void currentChanged(int col, int row) = 0;
        virtual void fixedRowsChanged() = 0;
    };

    explicit CellTable(int cols = 5, int rows = 5, int fixedRows = 1);

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }

    // Counts below 1 become 1; a count equal to or below the fixed rows lowers them.
    // A current cell left outside moves to the last remaining row/column (a selection).
    void setColCount(int cols);
    void setRowCount(int rows);
    // Design-time only: the program never raises the fixed rows afterwards.
    void setFixedRows(int rows);

    // Any cell, inside or outside the counts; cells never set are empty.
    const std::string &cell(int col, int row) const;
    // Stores cellText(text): no line break, separator byte or Ctrl-Z reaches a cell.
    void setCell(int col, int row, std::string text);

    // Sets cells 0, 1, ... of a row to `texts`, copying into the cells' own storage so a
    // grid that is loaded again reuses it. `texts` must not point into this table.
    // The file reader's path: its fields can hold none of the bytes setCell filters (lines
    // end at LF, CRs are dropped, a field ends at a separator, the data at Ctrl-Z), so
    // they are stored unfiltered. Other text goes through setCell.
    void setRowCells(int row, std::span<const std::string_view> texts);

    // Each shown column's text followed by CR LF.
    std::string rowText(int row) const;
    // Empties the whole row, then stores the text's lines in cells 0, 1, ...
    // (CR LF, CR or LF end a line; NUL ends the text; empty lines become " ").
    // The lines are stored as they are, without the setCell filter.
    void setRowText(int row, std::string_view text);
    // Empties every cell of the row, hidden ones included.
    void clearRow(int row);

    // Program selection of a row (the current column stays). Out of range throws
    // Error("Grid index out of range"); the current row again does nothing.
    void selectRow(int row);
    // Selection of a cell by the user or the program: runs the select action first.
    // Out of range throws Error("Grid index out of range").
    void selectCell(int col, int row);

    void setSelectAction(SelectAction action) { selectAction_ = std::move(action); }
    void setListener(Listener *listener) { listener_ = listener; }

    // Groups many changes into one reset notification (file loads). Inside a batch the
    // listener hears nothing else: after reset() it re-reads counts, fixed rows, cells
    // and the current cell. The select action still runs.
    class BatchUpdate
    {
    public:
        explicit BatchUpdate(CellTable &table);
        ~BatchUpdate();
        BatchUpdate(const BatchUpdate &) = delete;
        BatchUpdate &operator=(const BatchUpdate &) = delete;

    private:
        CellTable &table_;
    };

    // Rows that hold any stored text (for memory checks and fast loops).
    int storedRowCount() const { return static_cast<int>(rows_.size()); }
    // The cells stored for a row, hidden ones included; cells past its end are empty.
    std::span<const std::string> storedCells(int row) const;
    // Bytes of text in all cells, hidden ones included: lets a writer size its buffer
    // without a pass over every cell.
    std::size_t storedTextSize() const { return storedTextSize_; }

private:
    using Row = std::vector<std::string>;

    void moveCurrent(int col, int row, bool runAction);
    // The listener, or none while a batch is open.
    Listener *activeListener() const;
    Row &storedRow(int row);
    std::string &storedCell(int col, int row);
    void assignText(std::string &cell, std::string_view text);
    void emptyRow(int row);
    void notifyCells(int firstRow, int lastRow);

    int colCount_;
    int rowCount_;
    int fixedRows_;
    int fixedCols_ = 0;
    int currentCol_ = 0;
    int currentRow_;
    // Rows past the end hold no text; a deque grows without moving the stored rows.
    std::deque<Row> rows_;
    SelectAction selectAction_;
    Listener *listener_ = nullptr;
    int batchDepth_ = 0;
    std::size_t storedTextSize_ = 0;
};

} // namespace calend
