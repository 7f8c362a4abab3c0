#include "cell_table.h"

#include "cell_text.h"
#include "errors.h"

#include <algorithm>

namespace calend {

namespace {

const std::string kEmptyCell;

void checkCellIndex(int col, int row)
{
    if (col < 0 || row < 0)
        throwGridIndexOutOfRange();
}

} // namespace

CellTable::CellTable(int cols, int rows, int fixedRows)
    : colCount_(std::max(cols, 1)), rowCount_(std::max(rows, 1)),
      fixedRows_(std::clamp(fixedRows, 0, rowCount_ - 1)), currentRow_(fixedRows_)
{}

CellTable::Listener *CellTable::activeListener() const
{
    return batchDepth_ == 0 ? listener_ : nullptr;
}

void CellTable::setColCount(int cols)
{
    cols = std::max(cols, 1);
    if (cols == colCount_)
        return;
    // The fixed columns are always 0, below any count, so they never need lowering.
    const int oldCols = colCount_;
    if (Listener *listener = activeListener())
        listener->countsAboutToChange(cols, rowCount_);
    colCount_ = cols;
    if (Listener *listener = activeListener())
        listener->countsChanged(oldCols, rowCount_);
    if (currentCol_ >= colCount_)
        moveCurrent(colCount_ - 1, currentRow_, true);
}

void CellTable::setRowCount(int rows)
{
    rows = std::max(rows, 1);
    if (rows == rowCount_)
        return;
    if (rows <= fixedRows_) {
        // Headings need a row below them; this move is not a selection.
        fixedRows_ = rows - 1;
        if (Listener *listener = activeListener())
            listener->fixedRowsChanged();
        moveCurrent(fixedCols_, fixedRows_, false);
    }
    const int oldRows = rowCount_;
    if (Listener *listener = activeListener())
        listener->countsAboutToChange(colCount_, rows);
    rowCount_ = rows;
    if (Listener *listener = activeListener())
        listener->countsChanged(colCount_, oldRows);
    if (currentRow_ >= rowCount_)
        moveCurrent(currentCol_, rowCount_ - 1, true);
}

void CellTable::setFixedRows(int rows)
{
    rows = std::clamp(rows, 0, rowCount_ - 1);
    if (rows == fixedRows_)
        return;
    fixedRows_ = rows;
    if (Listener *listener = activeListener())
        listener->fixedRowsChanged();
    if (currentRow_ < fixedRows_)
        moveCurrent(currentCol_, fixedRows_, false);
}

const std::string &CellTable::cell(int col, int row) const
{
    if (col < 0 || row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return kEmptyCell;
    const Row &cells = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : kEmptyCell;
}

std::span<const std::string> CellTable::storedCells(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return {};
    return rows_[static_cast<std::size_t>(row)];
}

void CellTable::setCell(int col, int row, std::string text)
{
    checkCellIndex(col, row);
    if (!isCellText(text))
        text = cellText(text);
    if (text.empty() && cell(col, row).empty())
        return; // nothing to store, and no storage for cells that never held text
    std::string &cell = storedCell(col, row);
    storedTextSize_ = storedTextSize_ - cell.size() + text.size();
    cell = std::move(text);
    notifyCells(row, row);
}

void CellTable::setRowCells(int row, std::span<const std::string_view> texts)
{
    checkCellIndex(0, row);
    std::size_t reach = texts.size();
    while (reach > 0 && texts[reach - 1].empty())
        --reach;
    const auto index = static_cast<std::size_t>(row);
    if (index >= rows_.size()) {
        if (reach == 0) {
            notifyCells(row, row); // nothing stored, nothing to store
            return;
        }
        rows_.resize(index + 1);
    }
    Row &cells = rows_[index];
    if (cells.size() < reach) {
        if (cells.empty())
            cells.reserve(std::max(reach, std::min(static_cast<std::size_t>(colCount_), std::size_t{4})));
        cells.resize(reach);
    }
    // Assigning into the old strings reuses their storage when a grid is loaded again.
    const std::size_t count = std::min(texts.size(), cells.size());
    for (std::size_t col = 0; col < count; ++col)
        assignText(cells[col], texts[col]);
    notifyCells(row, row);
}

std::string CellTable::rowText(int row) const
{
    std::string text;
    for (int col = 0; col < colCount_; ++col) {
        text += cell(col, row);
        text += "\r\n";
    }
    return text;
}

void CellTable::setRowText(int row, std::string_view text)
{
    checkCellIndex(0, row);
    // A copy first: the text may be one of the cells about to be emptied.
    const std::string copy(text.substr(0, text.find('\0')));
    emptyRow(row);

    std::string_view rest = copy;
    for (int col = 0; !rest.empty() && col < colCount_; ++col) {
        const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        const std::string_view line = rest.substr(0, end);
        assignText(storedCell(col, row), line.empty() ? std::string_view(" ") : line);
        std::size_t next = end;
        if (next < rest.size())
            next += rest.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        rest.remove_prefix(next);
    }
    notifyCells(row, row);
}

void CellTable::clearRow(int row)
{
    checkCellIndex(0, row);
    emptyRow(row);
    notifyCells(row, row);
}

void CellTable::selectRow(int row)
{
    if (row == currentRow_)
        return;
    if (row < 0 || row >= rowCount_)
        throwGridIndexOutOfRange();
    moveCurrent(currentCol_, row, true);
}

void CellTable::selectCell(int col, int row)
{
    if (col == currentCol_ && row == currentRow_)
        return;
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        throwGridIndexOutOfRange();
    moveCurrent(col, row, true);
}

void CellTable::moveCurrent(int col, int row, bool runAction)
{
    // The action sees the new cell before the move, and a throwing action stops the move.
    if (runAction && selectAction_)
        selectAction_(col, row);
    currentCol_ = col;
    currentRow_ = row;
    if (Listener *listener = activeListener())
        listener->currentChanged(col, row);
}

CellTable::Row &CellTable::storedRow(int row)
{
    const auto index = static_cast<std::size_t>(row);
    if (index >= rows_.size())
        rows_.resize(index + 1);
    return rows_[index];
}

std::string &CellTable::storedCell(int col, int row)
{
    Row &cells = storedRow(row);
    const auto index = static_cast<std::size_t>(col);
    if (index >= cells.size()) {
        // Room for a few columns at once spares narrow rows a second allocation, while
        // a wide grid's rows grow only as far as their text goes.
        if (cells.empty())
            cells.reserve(static_cast<std::size_t>(std::max(col + 1, std::min(colCount_, 4))));
        cells.resize(index + 1);
    }
    return cells[index];
}

void CellTable::assignText(std::string &cell, std::string_view text)
{
    storedTextSize_ = storedTextSize_ - cell.size() + text.size();
    cell.assign(text);
}

void CellTable::emptyRow(int row)
{
    if (static_cast<std::size_t>(row) >= rows_.size())
        return;
    Row &cells = rows_[static_cast<std::size_t>(row)];
    for (const std::string &text : cells)
        storedTextSize_ -= text.size();
    Row().swap(cells);
}

void CellTable::notifyCells(int firstRow, int lastRow)
{
    if (Listener *listener = activeListener())
        listener->cellsChanged(firstRow, lastRow);
}

CellTable::BatchUpdate::BatchUpdate(CellTable &table) : table_(table)
{
    if (table_.batchDepth_++ == 0 && table_.listener_)
        table_.listener_->aboutToReset();
}

CellTable::BatchUpdate::~BatchUpdate()
{
    if (--table_.batchDepth_ == 0 && table_.listener_)
        table_.listener_->reset();
}

} // namespace calend
