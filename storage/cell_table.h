// The data of one grid: counts, fixed (heading) rows, the current cell and the
// cell texts. Cells outside the current counts keep their text, so a grid that
// shrinks and grows again shows its old cells.
//
// Storage: each stored row is one run of bytes, its cells each followed by the
// separator byte, as a line of a table file holds them. A row read from a file stays
// inside the file's bytes (no copy per cell or per row); an edited row gets a run of
// its own. Reading a cell finds it in its row; a long row, or one whose cells hold the
// separator byte, keeps where each cell ends.
#pragma once

#include "byte_buffer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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
        // One row put in or taken out at `row`; the rows after it move by one.
        virtual void rowAboutToBeInserted(int row) = 0;
        virtual void rowInserted(int row) = 0;
        virtual void rowAboutToBeRemoved(int row) = 0;
        virtual void rowRemoved(int row) = 0;
    };

    explicit CellTable(int cols = 5, int rows = 5, int fixedRows = 1);
    CellTable(const CellTable &other);
    CellTable &operator=(const CellTable &other);
    CellTable(CellTable &&) noexcept;
    CellTable &operator=(CellTable &&) noexcept;
    ~CellTable();

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    // Changes with every change of counts, heading rows or cells (not of the
    // current cell): equal revisions mean equal contents.
    std::uint64_t revision() const { return revision_; }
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

    // Any cell, inside or outside the counts; cells never set are empty. The view is
    // valid until the row changes (any set or clear of the row, or a load).
    std::string_view cell(int col, int row) const;
    // Stores cellText(text): no line break, separator byte or Ctrl-Z reaches a cell.
    // Rebuilds this row alone.
    void setCell(int col, int row, std::string_view text);

    // Sets cells 0, 1, ... of a row to `texts`; the other cells keep their text. `texts`
    // may point into this table. The texts are stored unfiltered (callers hand in fields
    // of a table file, which hold none of the bytes setCell filters).
    void setRowCells(int row, std::span<const std::string_view> texts);

    // The file reader's path. Sets the shown cells (0 to colCount() - 1) of a row: the
    // first `count` come from `fields`, which holds them each followed by the separator
    // byte (the last one's may be missing) and holds no other separator byte; the rest
    // are emptied; hidden cells keep their text. `count` is at most colCount(), and is
    // 0 exactly when `fields` is empty. Fields inside the text of an open SharedText are
    // kept where they are, others are copied.
    void setRowFields(int row, std::string_view fields, int count);

    // Lends a file's bytes to the table while it is read: rows set from them through
    // setRowFields point into them. The table keeps the bytes as long as a row uses them.
    class SharedText
    {
    public:
        SharedText(CellTable &table, ByteBuffer bytes);
        ~SharedText();
        SharedText(const SharedText &) = delete;
        SharedText &operator=(const SharedText &) = delete;
        std::string_view text() const { return text_; }

    private:
        CellTable &table_;
        std::uint32_t block_;
        std::uint32_t previous_;
        std::string_view text_;
    };

    // Appends the shown cells of a row, each followed by the separator byte (a line of
    // a table file without its CR LF): the writer's path.
    void appendRowLine(int row, std::string &out) const;
    // Every shown row as appendRowLine gives it, each followed by CR LF: the body of a
    // table file, in one walk over the rows.
    void appendRowLines(std::string &out) const;

    // Each shown column's text followed by CR LF.
    std::string rowText(int row) const;
    // Empties the whole row, then stores the text's lines in cells 0, 1, ...
    // (CR LF, CR or LF end a line; NUL ends the text; empty lines become " ").
    // The lines are stored as they are, without the setCell filter.
    void setRowText(int row, std::string_view text);
    // Empties every cell of the row, hidden ones included.
    void clearRow(int row);

    // Puts an empty row in at `row` (0 to rowCount()), below the heading rows; the rows
    // from there on, hidden ones too, move one down, and the current cell stays on the
    // row it was on. Out of range throws Error("Grid index out of range").
    void insertRow(int row);
    // Takes out row `row`, which is below the heading rows and not the only one there;
    // the rows after it, hidden ones too, move one up. The current cell stays on its row,
    // or takes the place of the row taken out (the row before it at the end), running the
    // select action. Costs one move of the row entries on the shorter side of `row`
    // (16 bytes each), not a copy of any text. Otherwise throws
    // Error("Grid index out of range").
    void removeRow(int row);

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
    // The cells stored for a row, hidden ones included; cells past them are empty.
    int storedCellCount(int row) const;
    // Bytes of text in all cells, hidden ones included: lets a writer size its buffer
    // without a pass over every cell.
    std::size_t storedTextSize() const { return storedTextSize_; }

private:
    // Where a row's bytes are: `size` bytes at `offset` in block `block`.
    struct RowRef
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t cells; // the cell count and flags (cell_table.cpp)
    };
    // Bytes that rows point into: a file's text or an edited row's own.
    struct Block
    {
        ByteBuffer bytes;
        std::size_t users = 0; // rows, and an open SharedText
    };

    void moveCurrent(int col, int row, bool runAction);
    // The listener, or none while a batch is open.
    Listener *activeListener() const;
    void notifyCells(int firstRow, int lastRow);

    const char *rowBytes(const RowRef &ref) const;
    static std::size_t rowTextSize(const RowRef &ref);
    // The stored cells of a row, as views into it.
    void rowCells(int row, std::vector<std::string_view> &cells) const;
    // Replaces a row with these cells (trailing empty ones are not stored); the cells may
    // point into the table.
    void storeCells(int row, std::span<const std::string_view> cells);
    // Points a row at `size` bytes at `offset` in `block`, holding `cells` cells; `ends`
    // are where they end, when known (a long row's are found here).
    void placeRow(int row, std::uint32_t block, std::size_t offset, std::size_t size, std::size_t cells,
                  bool lastCellOpen, std::vector<std::uint32_t> ends);
    void releaseRow(int row);
    // Moves the cell ends of the long rows from `row` on by `step`.
    void shiftCellEnds(int row, int step);
    RowRef &storedRow(int row);
    std::uint32_t addBlock(ByteBuffer bytes);
    void dropBlockUser(std::uint32_t block);
    void shareBlock(std::uint32_t block);

    int colCount_;
    int rowCount_;
    int fixedRows_;
    int fixedCols_ = 0;
    int currentCol_ = 0;
    int currentRow_;
    // Rows past the end hold no text; a deque grows without moving the stored rows.
    std::deque<RowRef> rows_;
    // Blocks never move, so a row's bytes stay put while others come and go.
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::uint32_t> freeBlocks_;
    // Where each cell ends in its row, for rows too long to search or whose cells hold
    // the separator byte.
    std::unordered_map<int, std::vector<std::uint32_t>> cellEnds_;
    // The text of the open SharedText, if any.
    std::uint32_t sharedBlock_;
    Block *sharedOwner_ = nullptr;
    std::string_view sharedText_;
    SelectAction selectAction_;
    Listener *listener_ = nullptr;
    int batchDepth_ = 0;
    std::size_t storedTextSize_ = 0;
    std::uint64_t revision_ = 0;
};

// A copy of `table` that tells no listener and runs no select action, for reading
// away from the table (on another thread) while the table goes on changing.
std::shared_ptr<const CellTable> detachedCopy(const CellTable &table);

} // namespace calend
