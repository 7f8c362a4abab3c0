/*
 * Stores a table's rows as references into counted blocks of bytes, where a separator follows each
 * cell. Rows loaded from a file can share one block through SharedText; an edited row is built
 * anew in a block of its own, and a block without users is emptied and reused. Rows that are long,
 * or have a separator inside a cell, also keep their cell ends in cellEnds_. Stored rows and cells
 * may lie beyond the table's counts: they are hidden, not lost. Changes raise revision_ and reach
 * the listener, except within a BatchUpdate, which reports one reset.
 */
#include "cell_table.h"

#include "cell_text.h"
#include "errors.h"
#include "text_routines.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace calend {

namespace {

// Marks a row that stores nothing, and a table with no shared text. addBlock never hands out this
// number.
constexpr std::uint32_t kNoBlock = std::numeric_limits<std::uint32_t>::max();
// Flags beside a row's cell count: where its cells end is in cellEnds_; its last cell
// has no separator after it (a file line may end so). The text size then follows from
// the byte count alone, without reading the row.
constexpr std::uint32_t kIndexedRow = 0x8000'0000;
constexpr std::uint32_t kLastCellOpen = 0x4000'0000;
// The 30 bits below the two flags; placeRow refuses a larger count.
constexpr std::uint32_t kCellCountMask = kLastCellOpen - 1;
// Rows longer than this keep where their cells end, so reading a cell never searches
// far (a single cell of 100 MB is read at once).
constexpr std::size_t kIndexedRowSize = std::size_t{64} * 1024;

void checkCellIndex(int col, int row)
{
    // Only negative numbers are refused: a cell past the column or row count may be stored, and is
    // then hidden.
    if (col < 0 || row < 0)
        throwGridIndexOutOfRange();
}

std::uint32_t checkedSize(std::size_t size)
{
    // Offsets are 32 bits to keep a row's entry small.
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("table row too long");
    return static_cast<std::uint32_t>(size);
}

// The next separator byte at or after `from`, or `end`.
const char *nextSeparator(const char *from, const char *end)
{
    const void *found = std::memchr(from, kSeparatorByte, static_cast<std::size_t>(end - from));
    // Returning `end` makes a last cell without a separator finish where the bytes do.
    return found != nullptr ? static_cast<const char *>(found) : end;
}

} // namespace

// At least one row stays below the headings: 3 rows with 5 headings asked for get 2 fixed rows,
// and row 2 is current.
CellTable::CellTable(int cols, int rows, int fixedRows)
    : colCount_(std::max(cols, 1)), rowCount_(std::max(rows, 1)),
      fixedRows_(std::clamp(fixedRows, 0, rowCount_ - 1)), currentRow_(fixedRows_), sharedBlock_(kNoBlock)
{}

CellTable::CellTable(const CellTable &other)
    : colCount_(other.colCount_), rowCount_(other.rowCount_), fixedRows_(other.fixedRows_),
      fixedCols_(other.fixedCols_), currentCol_(other.currentCol_), currentRow_(other.currentRow_),
      rows_(other.rows_), freeBlocks_(other.freeBlocks_), cellEnds_(other.cellEnds_), sharedBlock_(kNoBlock),
      selectAction_(other.selectAction_), listener_(other.listener_), storedTextSize_(other.storedTextSize_)
{
    // Blocks are copied one for one, free ones included, so the block numbers in the copied rows
    // and in freeBlocks_ still fit. The shared block is not taken over, since a SharedText serves
    // the table it was made for.
    blocks_.reserve(other.blocks_.size());
    for (const std::unique_ptr<Block> &block : other.blocks_)
        blocks_.push_back(std::make_unique<Block>(*block));
}

CellTable &CellTable::operator=(const CellTable &other)
{
    if (this != &other) {
        // If copying fails, this table is still whole. The other table's listener and select
        // action come along with its cells.
        CellTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellTable::CellTable(CellTable &&) noexcept = default;
CellTable &CellTable::operator=(CellTable &&) noexcept = default;
CellTable::~CellTable() = default;

CellTable::Listener *CellTable::activeListener() const
{
    // Null within a BatchUpdate, whose closing reset() stands for the single reports.
    return batchDepth_ == 0 ? listener_ : nullptr;
}

void CellTable::setColCount(int cols)
{
    cols = std::max(cols, 1);
    if (cols == colCount_)
        return;
    // The fixed columns are always 0, below any count, so they never need lowering.
    const int oldCols = colCount_;
    ++revision_;
    // The listener is told before the change with the new counts, and after it with the old ones.
    if (Listener *listener = activeListener())
        listener->countsAboutToChange(cols, rowCount_);
    colCount_ = cols;
    if (Listener *listener = activeListener())
        listener->countsChanged(oldCols, rowCount_);
    if (currentCol_ >= colCount_)
        moveCurrent(colCount_ - 1, currentRow_, true);
}

// Stored rows are not erased when the count falls: they are hidden, and raising the count shows
// them again.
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
    ++revision_;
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

const char *CellTable::rowBytes(const RowRef &ref) const
{
    // The pointer holds as long as the block keeps these bytes; releasing the row may free them.
    return blocks_[ref.block]->bytes.data() + ref.offset;
}

std::size_t CellTable::rowTextSize(const RowRef &ref)
{
    // One separator after each cell, except perhaps the last.
    const std::size_t cells = ref.cells & kCellCountMask;
    // Writing / for the separator, "ab/c/" is 5 bytes with 2 cells, so 5 - 2 = 3 bytes of text.
    // Left open, "ab/c" gives 4 - 2 + 1 = 3 as well.
    return ref.size - cells + ((ref.cells & kLastCellOpen) != 0 ? 1 : 0);
}

// The view points into the row's block and ends with the next change of that row. A cell that is
// not stored reads as empty.
std::string_view CellTable::cell(int col, int row) const
{
    if (col < 0 || row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return {};
    const RowRef &ref = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::uint32_t>(col) >= (ref.cells & kCellCountMask))
        return {};
    const char *bytes = rowBytes(ref);
    if ((ref.cells & kIndexedRow) != 0) {
        const std::vector<std::uint32_t> &ends = cellEnds_.at(row);
        // A cell starts one past the separator that ends the cell before it. For "ab/c/" the ends
        // are 2 and 4, so cell 1 starts at 3 and is 1 byte long.
        const std::size_t begin = col == 0 ? 0 : ends[static_cast<std::size_t>(col) - 1] + 1;
        return {bytes + begin, ends[static_cast<std::size_t>(col)] - begin};
    }
    const char *end = bytes + ref.size;
    const char *at = bytes;
    // The count check above guarantees a separator after every cell skipped here, as only the last
    // may lack one; otherwise the + 1 could step past the end.
    for (int skipped = 0; skipped < col; ++skipped)
        at = nextSeparator(at, end) + 1;
    return {at, static_cast<std::size_t>(nextSeparator(at, end) - at)};
}

int CellTable::storedCellCount(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return 0;
    return static_cast<int>(rows_[static_cast<std::size_t>(row)].cells & kCellCountMask);
}

void CellTable::rowCells(int row, std::vector<std::string_view> &cells) const
{
    cells.clear();
    const int count = storedCellCount(row);
    cells.reserve(static_cast<std::size_t>(count));
    for (int col = 0; col < count; ++col)
        cells.push_back(cell(col, row));
}

void CellTable::setCell(int col, int row, std::string_view text)
{
    checkCellIndex(col, row);
    // Declared outside the block because `text` may point into it until storeCells has copied the
    // bytes.
    std::string filtered;
    if (!isCellText(text)) {
        filtered = cellText(text);
        text = filtered;
    }
    if (text.empty() && cell(col, row).empty())
        return; // nothing to store, and no storage for cells that never held text
    std::vector<std::string_view> cells;
    rowCells(row, cells);
    if (cells.size() <= static_cast<std::size_t>(col))
        cells.resize(static_cast<std::size_t>(col) + 1);
    cells[static_cast<std::size_t>(col)] = text;
    storeCells(row, cells);
    notifyCells(row, row);
}

// Cells past the given texts keep their content, so a caller who wants them gone must pass empty
// texts for them. Nothing is filtered here; a separator inside a text is handled by storeCells.
void CellTable::setRowCells(int row, std::span<const std::string_view> texts)
{
    checkCellIndex(0, row);
    std::vector<std::string_view> cells;
    rowCells(row, cells);
    if (cells.size() < texts.size())
        cells.resize(texts.size());
    std::copy(texts.begin(), texts.end(), cells.begin());
    storeCells(row, cells);
    notifyCells(row, row);
}

// Takes `count` cells as they stand in a file line, with a separator between them and perhaps none
// after the last. A count above 0 needs at least one byte in `fields`, whose last byte is read.
// Cells past the column count survive, shown ones past `count` are emptied.
void CellTable::setRowFields(int row, std::string_view fields, int count)
{
    checkCellIndex(0, row);
    const auto index = static_cast<std::size_t>(row);
    RowRef *stored = index < rows_.size() ? &rows_[index] : nullptr;
    if (stored != nullptr && (stored->cells & kCellCountMask) > static_cast<std::uint32_t>(colCount_)) {
        // Hidden cells stay: the row is built anew around them.
        std::vector<std::string_view> cells;
        rowCells(row, cells);
        const char *at = fields.data();
        const char *end = at + fields.size();
        for (std::size_t col = 0; col < static_cast<std::size_t>(colCount_); ++col) {
            if (static_cast<int>(col) < count) {
                const char *cellEnd = nextSeparator(at, end);
                cells[col] = std::string_view(at, static_cast<std::size_t>(cellEnd - at));
                // After a last cell without a separator the + 1 would pass the end, so it is held
                // there.
                at = std::min(cellEnd + 1, end);
            } else {
                cells[col] = {};
            }
        }
        storeCells(row, cells);
        notifyCells(row, row);
        return;
    }
    if (count == 0) {
        releaseRow(row);
        notifyCells(row, row);
        return;
    }
    // less_equal orders pointers into unrelated memory consistently, which the built-in <= does
    // not promise. The test tells whether `fields` is a piece of the shared text and can be
    // referred to instead of copied.
    const std::less_equal<const char *> notAfter;
    const bool inShared = sharedBlock_ != kNoBlock && notAfter(sharedText_.data(), fields.data()) &&
                          notAfter(fields.data() + fields.size(), sharedText_.data() + sharedText_.size());
    const std::size_t offset = inShared ? static_cast<std::size_t>(fields.data() - sharedText_.data()) : 0;
    const bool lastCellOpen = fields.back() != kSeparatorByte;
    const bool offsetFits = offset + fields.size() <= std::numeric_limits<std::uint32_t>::max();
    if (inShared && offsetFits && fields.size() <= kIndexedRowSize) {
        // The common case of a load, in one pass over the row's entry.
        RowRef &ref = stored != nullptr ? *stored : storedRow(row);
        // An indexed row takes the longer way, because its entry in cellEnds_ has to go too. For
        // the rest, text size and block use are all there is to undo.
        if ((ref.cells & kIndexedRow) != 0) {
            releaseRow(row);
        } else if (ref.block != kNoBlock) {
            storedTextSize_ -= rowTextSize(ref);
            // The shared block cannot be freed here even if this row was using it, since the
            // SharedText counts as a user itself.
            dropBlockUser(ref.block);
        }
        ref = RowRef{sharedBlock_, static_cast<std::uint32_t>(offset),
                     static_cast<std::uint32_t>(fields.size()),
                     static_cast<std::uint32_t>(count) | (lastCellOpen ? kLastCellOpen : 0)};
        ++sharedOwner_->users;
        storedTextSize_ += rowTextSize(ref);
        notifyCells(row, row);
        return;
    }
    // Reached by long rows and by fields from elsewhere. A long row still refers to the shared
    // text, but placeRow has to index it.
    std::uint32_t block = sharedBlock_;
    if (!inShared || !offsetFits)
        block = addBlock(ByteBuffer(fields));
    releaseRow(row);
    placeRow(row, block, block == sharedBlock_ ? offset : 0, fields.size(), static_cast<std::size_t>(count),
             lastCellOpen, {});
    notifyCells(row, row);
}

void CellTable::appendRowLine(int row, std::string &out) const
{
    const auto cols = static_cast<std::size_t>(colCount_);
    const std::size_t cells = static_cast<std::size_t>(storedCellCount(row));
    if (cells == 0) {
        // A row with nothing stored is still a full line: one separator for each shown column.
        out.append(cols, kSeparatorByte);
        return;
    }
    const RowRef &ref = rows_[static_cast<std::size_t>(row)];
    const char *bytes = rowBytes(ref);
    if ((ref.cells & kIndexedRow) != 0) {
        // The bytes of an indexed row may have separators inside cells, so they cannot be scanned
        // and its cells are fetched one by one.
        for (std::size_t col = 0; col < cols; ++col) {
            out += cell(static_cast<int>(col), row);
            out += kSeparatorByte;
        }
        return;
    }
    if (cells <= cols) {
        // The row's bytes are already the line, short perhaps of empty cells at its end.
        out.append(bytes, ref.size);
        if ((ref.cells & kLastCellOpen) != 0)
            out += kSeparatorByte;
        // A row with 2 cells stored in a table of 5 columns gets three more separators here.
        out.append(cols - cells, kSeparatorByte);
        return;
    }
    // Hidden cells follow: the line ends after the last shown cell's separator.
    const char *end = bytes + ref.size;
    const char *at = bytes;
    for (std::size_t col = 0; col < cols; ++col)
        at = nextSeparator(at, end) + 1;
    out.append(bytes, static_cast<std::size_t>(at - bytes));
}

void CellTable::appendRowLines(std::string &out) const
{
    const auto cols = static_cast<std::size_t>(colCount_);
    const auto shown = static_cast<std::size_t>(rowCount_);
    const std::size_t stored = std::min(rows_.size(), shown);
    std::size_t row = 0;
    for (auto ref = rows_.begin(); row < stored; ++ref, ++row) {
        // The common row holds exactly the shown cells, each ended: its bytes are the line.
        if (ref->cells == cols) {
            out.append(rowBytes(*ref), ref->size);
        } else {
            appendRowLine(static_cast<int>(row), out);
        }
        out += "\r\n";
    }
    // Rows that were never stored still give a line of empty cells each.
    for (; row < shown; ++row) {
        out.append(cols, kSeparatorByte);
        out += "\r\n";
    }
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
    // Text from the first NUL on is ignored; without one, substr takes everything.
    std::string_view rest = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    for (int col = 0; !rest.empty() && col < colCount_; ++col) {
        const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        const std::string_view line = rest.substr(0, end);
        // An empty line is kept as one space: "a", an empty line and "b" give the cells "a", " "
        // and "b".
        lines.push_back(line.empty() ? std::string_view(" ") : line);
        std::size_t next = end;
        // CR LF counts as one break, a lone CR or LF as one too, so LF CR makes two.
        if (next < rest.size())
            next += rest.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        rest.remove_prefix(next);
    }
    // The lines may be this row's own cells: the new row is built before the old one goes.
    storeCells(row, lines);
    notifyCells(row, row);
}

void CellTable::clearRow(int row)
{
    checkCellIndex(0, row);
    releaseRow(row);
    notifyCells(row, row);
}

void CellTable::insertRow(int row)
{
    // A row equal to the count is allowed and adds one at the end.
    if (row < fixedRows_ || row > rowCount_)
        throwGridIndexOutOfRange();
    ++revision_;
    if (Listener *listener = activeListener())
        listener->rowAboutToBeInserted(row);
    // Past the stored rows there is nothing to shift. Otherwise the new entry is empty, and hidden
    // rows beyond the count move down as well.
    if (static_cast<std::size_t>(row) < rows_.size()) {
        rows_.insert(rows_.begin() + row, RowRef{kNoBlock, 0, 0, 0});
        shiftCellEnds(row, +1);
    }
    ++rowCount_;
    if (Listener *listener = activeListener())
        listener->rowInserted(row);
    // The selection stays with its entry, which has just moved down by one.
    if (currentRow_ >= row)
        moveCurrent(currentCol_, currentRow_ + 1, true);
}

void CellTable::removeRow(int row)
{
    if (row < fixedRows_ || row >= rowCount_ || rowCount_ - fixedRows_ < 2)
        throwGridIndexOutOfRange();
    const bool last = row == rowCount_ - 1;
    const bool currentRemoved = currentRow_ == row;
    int current = currentRow_;
    if (currentRemoved) {
        // The row that takes its place becomes current; the view first leaves the row.
        current = last ? row - 1 : row;
        // With rows 0 to 4 and current row 2 removed, the view goes to row 3 first, then back to
        // 2, which holds the former row 3. If row 4 is removed, it goes to row 3 and stays.
        moveCurrent(currentCol_, last ? row - 1 : row + 1, false);
    } else if (current > row) {
        --current;
    }
    ++revision_;
    if (Listener *listener = activeListener())
        listener->rowAboutToBeRemoved(row);
    // Must precede the shift, while the row's cell ends are still filed under its own number.
    releaseRow(row);
    if (static_cast<std::size_t>(row) < rows_.size()) {
        rows_.erase(rows_.begin() + row);
        shiftCellEnds(row + 1, -1);
    }
    --rowCount_;
    if (Listener *listener = activeListener())
        listener->rowRemoved(row);
    // Runs even if the row number is the same as before, because another entry stands there now.
    if (currentRemoved || current != currentRow_)
        moveCurrent(currentCol_, current, true);
}

void CellTable::shiftCellEnds(int row, int step)
{
    // Entries are collected first and put back after: with rows 5 and 6 indexed and a step of +1,
    // moving 5 straight to 6 would overwrite the ends of 6.
    std::vector<std::pair<int, std::vector<std::uint32_t>>> moved;
    for (auto entry = cellEnds_.begin(); entry != cellEnds_.end();) {
        if (entry->first >= row) {
            moved.emplace_back(entry->first + step, std::move(entry->second));
            entry = cellEnds_.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto &[at, ends] : moved)
        cellEnds_[at] = std::move(ends);
}

void CellTable::selectRow(int row)
{
    // Choosing the current row again does not run the select action. Heading rows are accepted
    // below.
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

void CellTable::storeCells(int row, std::span<const std::string_view> cells)
{
    // Empty cells at the end are not stored, as missing ones read as empty anyway.
    std::size_t count = cells.size();
    while (count > 0 && cells[count - 1].empty())
        --count;
    if (count == 0) {
        releaseRow(row);
        return;
    }
    // Starts at one separator per cell. "ab", "", "c", "" keep 3 cells and take 3 + 3 = 6 bytes:
    // "ab//c/".
    std::size_t size = count;
    bool holdsSeparator = false;
    for (std::size_t col = 0; col < count; ++col) {
        size += cells[col].size();
        holdsSeparator = holdsSeparator || cells[col].find(kSeparatorByte) != std::string_view::npos;
    }
    // Checked before anything is allocated or released, so a row that is too long leaves the old
    // one in place.
    checkedSize(size);
    const bool indexed = holdsSeparator || size > kIndexedRowSize;
    ByteBuffer bytes;
    bytes.resize(size);
    std::vector<std::uint32_t> ends;
    if (indexed)
        ends.reserve(count);
    char *at = bytes.data();
    for (std::size_t col = 0; col < count; ++col) {
        at = std::copy(cells[col].begin(), cells[col].end(), at);
        if (indexed)
            ends.push_back(static_cast<std::uint32_t>(at - bytes.data()));
        *at++ = kSeparatorByte;
    }
    const std::uint32_t block = addBlock(std::move(bytes));
    // The new bytes are finished by now. The given cells may be views into the old block, so they
    // must not be read after this.
    releaseRow(row);
    placeRow(row, block, 0, size, count, false, std::move(ends));
}

CellTable::RowRef &CellTable::storedRow(int row)
{
    const auto index = static_cast<std::size_t>(row);
    // Fills the gap up to `row` with empty entries. The reference returned holds until rows_
    // changes size.
    while (rows_.size() <= index)
        rows_.push_back(RowRef{kNoBlock, 0, 0, 0});
    return rows_[index];
}

// Expects the row to be released already; otherwise its old block would keep a user and its text
// would be counted twice.
void CellTable::placeRow(int row, std::uint32_t block, std::size_t offset, std::size_t size,
                         std::size_t cells, bool lastCellOpen, std::vector<std::uint32_t> ends)
{
    if (cells > kCellCountMask)
        throw std::length_error("too many table cells");
    RowRef &ref = storedRow(row);
    ref = RowRef{block, static_cast<std::uint32_t>(offset), checkedSize(size),
                 static_cast<std::uint32_t>(cells) | (lastCellOpen ? kLastCellOpen : 0)};
    ++blocks_[block]->users;
    if (ends.empty() && size > kIndexedRowSize) {
        // A long row from a file: where its cells end is found once.
        const char *bytes = rowBytes(ref);
        const char *end = bytes + size;
        const char *at = bytes;
        ends.reserve(cells);
        for (std::size_t col = 0; col < cells; ++col) {
            const char *cellEnd = nextSeparator(at, end);
            ends.push_back(static_cast<std::uint32_t>(cellEnd - bytes));
            // Holds at the end after a last cell without a separator.
            at = std::min(cellEnd + 1, end);
        }
    }
    if (!ends.empty()) {
        ref.cells |= kIndexedRow;
        cellEnds_[row] = std::move(ends);
    }
    storedTextSize_ += rowTextSize(ref);
}

void CellTable::releaseRow(int row)
{
    if (static_cast<std::size_t>(row) >= rows_.size())
        return;
    RowRef &ref = rows_[static_cast<std::size_t>(row)];
    if (ref.block == kNoBlock)
        return;
    // Must be worked out before the entry is emptied below. The entry itself stays in rows_, so
    // later rows keep their numbers.
    storedTextSize_ -= rowTextSize(ref);
    if ((ref.cells & kIndexedRow) != 0)
        cellEnds_.erase(row);
    const std::uint32_t block = ref.block;
    ref = RowRef{kNoBlock, 0, 0, 0};
    dropBlockUser(block);
}

// The block comes back without a user: the caller has to count itself in, as the number is freed
// only when its last user leaves.
std::uint32_t CellTable::addBlock(ByteBuffer bytes)
{
    if (!freeBlocks_.empty()) {
        const std::uint32_t block = freeBlocks_.back();
        freeBlocks_.pop_back();
        blocks_[block]->bytes = std::move(bytes);
        return block;
    }
    if (blocks_.size() >= kNoBlock)
        throw std::length_error("too many table rows");
    blocks_.push_back(std::make_unique<Block>(Block{std::move(bytes), 0}));
    return static_cast<std::uint32_t>(blocks_.size() - 1);
}

void CellTable::dropBlockUser(std::uint32_t block)
{
    Block &owner = *blocks_[block];
    if (--owner.users == 0) {
        // Only the bytes are given back. The Block object stays, so the other block numbers remain
        // valid.
        owner.bytes.clear();
        freeBlocks_.push_back(block);
    }
}

void CellTable::notifyCells(int firstRow, int lastRow)
{
    // Counted within a BatchUpdate too, when the listener hears nothing.
    ++revision_;
    if (Listener *listener = activeListener())
        listener->cellsChanged(firstRow, lastRow);
}

CellTable::SharedText::SharedText(CellTable &table, ByteBuffer bytes)
    : table_(table), block_(table.addBlock(std::move(bytes))), previous_(table.sharedBlock_)
{
    table_.shareBlock(block_);
    // The SharedText's own use keeps the bytes alive before the first row refers to them.
    ++table_.blocks_[block_]->users;
    text_ = table_.sharedText_;
}

CellTable::SharedText::~SharedText()
{
    // Brings back the text shared before, so nested ones must end in reverse order. The bytes live
    // on while some row still refers to them.
    table_.shareBlock(previous_);
    table_.dropBlockUser(block_);
}

void CellTable::shareBlock(std::uint32_t block)
{
    sharedBlock_ = block;
    sharedOwner_ = block == kNoBlock ? nullptr : blocks_[block].get();
    sharedText_ = block == kNoBlock ? std::string_view() : sharedOwner_->bytes.view();
}

CellTable::BatchUpdate::BatchUpdate(CellTable &table) : table_(table)
{
    // Only the outermost batch reports; inner ones just raise the depth.
    if (table_.batchDepth_++ == 0 && table_.listener_)
        table_.listener_->aboutToReset();
}

CellTable::BatchUpdate::~BatchUpdate()
{
    if (--table_.batchDepth_ == 0 && table_.listener_)
        table_.listener_->reset();
}

std::shared_ptr<const CellTable> detachedCopy(const CellTable &table)
{
    // The copy has its own blocks. Without listener and action, changes to it do not reach whoever
    // watches the original.
    auto copy = std::make_shared<CellTable>(table);
    copy->setListener(nullptr);
    copy->setSelectAction({});
    return copy;
}

} // namespace calend
