// Feeds arbitrary bytes to the table reader and compares the result with a slow reader
// that follows the format rule by rule, one byte at a time, splitting every line with
// SEPARA_CAMPOS. Besides crashes and sanitizer reports it checks what callers rely on:
// a failure is "Invalid numeric input" only, counts stay within bounds, the reader stores
// only text setCell would store unchanged, and a grid that was read writes back and reads
// back the same. The same bytes also make cell texts for a grid of their own, stored
// through setCell as typing or pasting would: whatever the writer makes of it reads back
// to the same cells. Last, the bytes are read as a script of edits, count changes, row
// texts, clears, row moves and loads, done to a cell table and to a plain reference
// table alike: both must hold the same cells after every step.
#include "storage/cell_table.h"
#include "storage/cell_text.h"
#include "storage/errors.h"
#include "storage/table_file.h"
#include "storage/text_routines.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using calend::CellTable;

constexpr std::int64_t kMaxCheckedCells = 1'000'000;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A grid with old text in it, inside and outside its counts, as a page's grid would be.
CellTable usedGrid()
{
    CellTable grid(2, 4, 1);
    grid.setCell(0, 0, "T\xEDtulo");
    grid.setCell(1, 2, "old");
    grid.setCell(3, 6, "hidden");
    grid.selectCell(1, 3);
    return grid;
}

class SlowReader
{
public:
    explicit SlowReader(std::string_view bytes) : bytes_(bytes)
    {
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    std::optional<std::int32_t> count()
    {
        while (!atEnd() && static_cast<unsigned char>(peek()) <= 32)
            ++pos_;
        if (atEnd())
            return 0;
        std::string token;
        while (!atEnd() && static_cast<unsigned char>(peek()) > 32 && token.size() < 32)
            token += bytes_[pos_++];
        while (!atEnd() && bytes_[pos_++] != '\n') {
        }
        return number(token);
    }

    std::string line()
    {
        std::string text;
        while (!atEnd()) {
            const char c = bytes_[pos_++];
            if (c == '\n')
                break;
            if (c != '\r')
                text += c;
        }
        return text;
    }

private:
    bool atEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == '\x1A'; }
    char peek() const { return bytes_[pos_]; }

    static std::optional<std::int32_t> number(std::string_view token)
    {
        const bool negative = !token.empty() && token[0] == '-';
        if (!token.empty() && (token[0] == '-' || token[0] == '+'))
            token.remove_prefix(1);
        int base = 10;
        for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
            if (token.substr(0, prefix.size()) == prefix) {
                token.remove_prefix(prefix.size());
                base = 16;
                break;
            }
        }
        if (token.empty() || token[0] == '-' || token[0] == '+')
            return std::nullopt;
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, base);
        if (error != std::errc() || end != token.data() + token.size())
            return std::nullopt;
        value = negative ? -value : value;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Returns false where the table reader throws "Invalid numeric input". `Grid` is a
// CellTable or the plain reference table below.
template <typename Grid> bool readSlowly(Grid &grid, std::string_view bytes)
{
    SlowReader reader(bytes);
    const std::optional<std::int32_t> cols = reader.count();
    const std::optional<std::int32_t> rows = reader.count();
    if (!cols || *cols < 0 || *cols > calend::kMaxTableColumns || (rows && *rows > calend::kMaxTableRows))
        return false;
    grid.setColCount(*cols);
    if (!rows)
        return false;
    grid.setRowCount(*rows);
    for (int row = 0; row < grid.rowCount(); ++row) {
        std::string line = reader.line();
        if (line.find('#') != std::string::npos && line.find(calend::kSeparator) == std::string::npos)
            line = calend::TROCA_TEXTO(line, "#", calend::kSeparator);
        const std::vector<std::string> fields = calend::SEPARA_CAMPOS(line, *cols, calend::kSeparator);
        for (int col = 0; col < grid.colCount(); ++col) {
            const auto index = static_cast<std::size_t>(col);
            grid.setCell(col, row, index < fields.size() ? fields[index] : std::string());
        }
    }
    return true;
}

void checkSame(const CellTable &a, const CellTable &b)
{
    check(a.colCount() == b.colCount() && a.rowCount() == b.rowCount(), "counts");
    check(a.fixedRows() == b.fixedRows(), "fixed rows");
    check(a.currentCol() == b.currentCol() && a.currentRow() == b.currentRow(), "current cell");
    const int rows = std::max(a.storedRowCount(), b.storedRowCount());
    for (int row = 0; row < rows; ++row) {
        const int cols = std::max(a.storedCellCount(row), b.storedCellCount(row));
        for (int col = 0; col < cols; ++col)
            check(a.cell(col, row) == b.cell(col, row), "cells, hidden ones included");
    }
}

void checkInvariants(const CellTable &grid)
{
    check(grid.colCount() >= 1 && grid.colCount() <= calend::kMaxTableColumns, "column count");
    check(grid.rowCount() >= 1 && grid.rowCount() <= calend::kMaxTableRows, "row count");
    check(grid.fixedRows() >= 0 && grid.fixedRows() < grid.rowCount(), "fixed rows");
    check(grid.currentCol() >= 0 && grid.currentCol() < grid.colCount(), "current column");
    check(grid.currentRow() >= 0 && grid.currentRow() < grid.rowCount(), "current row");
    std::size_t text = 0;
    for (int row = 0; row < grid.storedRowCount(); ++row) {
        for (int col = 0; col < grid.storedCellCount(row); ++col) {
            const std::string_view cell = grid.cell(col, row);
            text += cell.size();
            check(calend::isCellText(cell), "only text setCell keeps as it is");
        }
    }
    check(text == grid.storedTextSize(), "stored text size");
}

void checkRoundTrip(const CellTable &grid)
{
    CellTable again(5, 5, 1);
    calend::parseTable(again, calend::formatTable(grid));
    check(again.colCount() == grid.colCount() && again.rowCount() == grid.rowCount(), "counts round trip");
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            check(again.cell(col, row) == grid.cell(col, row), "cells round trip");
    }
}

// Cell texts from `bytes`, split at NUL bytes, set through setCell into a grid of up to
// 8 x 8 cells plus a hidden column and row; its file must read back to its shown cells.
void checkWrittenGridReadsBack(std::string_view bytes)
{
    if (bytes.size() < 2)
        return;
    const int cols = 1 + static_cast<unsigned char>(bytes[0]) % 8;
    const int rows = 1 + static_cast<unsigned char>(bytes[1]) % 8;
    bytes.remove_prefix(2);

    CellTable written(cols, rows, 1);
    for (int i = 0; !bytes.empty(); ++i) {
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        const std::string text(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        const int col = i % (cols + 1);
        const int row = i / (cols + 1) % (rows + 1);
        written.setCell(col, row, text);
        check(written.cell(col, row) == calend::cellText(text), "setCell stores the filtered text");
    }

    CellTable read = usedGrid();
    calend::parseTable(read, calend::formatTable(written));
    check(read.colCount() == cols && read.rowCount() == rows, "written counts read back");
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col)
            check(read.cell(col, row) == written.cell(col, row), "written cells read back");
    }
}

// The simplest table that keeps the rules of CellTable's cells: a vector of rows of
// strings, with counts that hide cells and never drop them.
class ReferenceTable
{
public:
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    void setColCount(int cols) { cols_ = std::max(cols, 1); }
    void setRowCount(int rows) { rows_ = std::max(rows, 1); }

    std::string_view cell(int col, int row) const
    {
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<std::size_t>(col);
        return r < cells_.size() && c < cells_[r].size() ? std::string_view(cells_[r][c])
                                                         : std::string_view();
    }
    void put(int col, int row, std::string_view text)
    {
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<std::size_t>(col);
        if (cells_.size() <= r)
            cells_.resize(r + 1);
        if (cells_[r].size() <= c)
            cells_[r].resize(c + 1);
        cells_[r][c] = std::string(text);
    }
    void setCell(int col, int row, std::string_view text) { put(col, row, calend::cellText(text)); }
    void setRowCells(int row, const std::vector<std::string_view> &texts)
    {
        for (std::size_t col = 0; col < texts.size(); ++col)
            put(static_cast<int>(col), row, texts[col]);
    }
    void clearRow(int row)
    {
        if (static_cast<std::size_t>(row) < cells_.size())
            cells_[static_cast<std::size_t>(row)].clear();
    }
    std::string rowText(int row) const
    {
        std::string text;
        for (int col = 0; col < cols_; ++col) {
            text += cell(col, row);
            text += "\r\n";
        }
        return text;
    }
    // Line by line, one byte at a time: CR LF, CR or LF end a line, NUL ends the text.
    void setRowText(int row, const std::string &text)
    {
        clearRow(row);
        std::string line;
        int col = 0;
        std::size_t at = 0;
        while (at < text.size() && text[at] != '\0' && col < cols_) {
            const char c = text[at++];
            if (c != '\r' && c != '\n') {
                line += c;
                continue;
            }
            if (c == '\r' && at < text.size() && text[at] == '\n')
                ++at;
            put(col++, row, line.empty() ? " " : line);
            line.clear();
        }
        if (!line.empty() && col < cols_)
            put(col, row, line);
    }
    std::size_t textSize() const
    {
        std::size_t size = 0;
        for (const std::vector<std::string> &row : cells_) {
            for (const std::string &text : row)
                size += text.size();
        }
        return size;
    }
    int rowsHeld() const { return static_cast<int>(cells_.size()); }
    int cellsHeld(int row) const
    {
        return static_cast<std::size_t>(row) < cells_.size()
                   ? static_cast<int>(cells_[static_cast<std::size_t>(row)].size())
                   : 0;
    }

private:
    int cols_ = 3;
    int rows_ = 4;
    std::vector<std::vector<std::string>> cells_;
};

// Takes small numbers and texts from the fuzzer's bytes.
class Script
{
public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool done() const { return bytes_.empty(); }
    unsigned byte()
    {
        if (bytes_.empty())
            return 0;
        const auto value = static_cast<unsigned char>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }
    int number(int below) { return static_cast<int>(byte() % static_cast<unsigned>(below)); }
    std::string text()
    {
        const std::size_t size = std::min<std::size_t>(byte() % 24, bytes_.size());
        std::string taken(bytes_.substr(0, size));
        bytes_.remove_prefix(size);
        return taken;
    }

private:
    std::string_view bytes_;
};

void checkAgainstReference(const CellTable &table, const ReferenceTable &reference, const char *step)
{
    if (table.colCount() != reference.colCount() || table.rowCount() != reference.rowCount()) {
        std::fprintf(stderr, "after %s: ", step);
        check(false, "counts follow the reference");
    }
    const int rows = std::max(table.storedRowCount(), reference.rowsHeld());
    for (int row = 0; row < rows; ++row) {
        const int cols = std::max(table.storedCellCount(row), reference.cellsHeld(row));
        for (int col = 0; col < cols; ++col) {
            if (table.cell(col, row) != reference.cell(col, row)) {
                std::fprintf(stderr, "after %s, cell %d,%d: ", step, col, row);
                check(false, "cells follow the reference, hidden ones included");
            }
        }
    }
    if (table.storedTextSize() != reference.textSize()) {
        std::fprintf(stderr, "after %s: ", step);
        check(false, "stored text size follows the reference");
    }
}

// Any sequence of edits, count changes, row texts, clears, row moves and loads, done to
// a cell table and to the reference, leaves both with the same cells.
void checkEditsAgainstReference(std::string_view bytes)
{
    CellTable table(3, 4, 1);
    ReferenceTable reference;
    Script script(bytes);
    for (int step = 0; step < 64 && !script.done(); ++step) {
        const int op = script.number(10);
        const int row = script.number(10);
        const int col = script.number(10);
        switch (op) {
        case 0: {
            const std::string text = script.text();
            table.setCell(col, row, text);
            reference.setCell(col, row, text);
            checkAgainstReference(table, reference, "setCell");
            break;
        }
        case 1:
            table.setColCount(1 + col % 8);
            reference.setColCount(1 + col % 8);
            checkAgainstReference(table, reference, "setColCount");
            break;
        case 2:
            table.setRowCount(1 + row);
            reference.setRowCount(1 + row);
            checkAgainstReference(table, reference, "setRowCount");
            break;
        case 3: {
            const std::string text = script.text();
            table.setRowText(row, text);
            reference.setRowText(row, text);
            checkAgainstReference(table, reference, "setRowText");
            break;
        }
        case 4:
            table.clearRow(row);
            reference.clearRow(row);
            checkAgainstReference(table, reference, "clearRow");
            break;
        case 5: {
            // A move, as the list pages make it: two rows exchange their row texts.
            const int lower = std::min(row + 1, 9);
            const std::string upperText = table.rowText(row);
            const std::string lowerText = table.rowText(lower);
            check(upperText == reference.rowText(row) && lowerText == reference.rowText(lower), "row texts");
            table.setRowText(row, lowerText);
            table.setRowText(lower, upperText);
            reference.setRowText(row, lowerText);
            reference.setRowText(lower, upperText);
            checkAgainstReference(table, reference, "row move");
            break;
        }
        case 6: {
            const std::string first = script.text();
            const std::string second = script.text();
            const std::vector<std::string_view> texts{first, second};
            table.setRowCells(row, texts);
            reference.setRowCells(row, texts);
            checkAgainstReference(table, reference, "setRowCells");
            break;
        }
        case 7: {
            // The table saved and loaded back into itself, as a page does.
            if (!calend::fitsTableFile(table.colCount(), table.rowCount()))
                break;
            const std::string file = calend::formatTable(table);
            calend::parseTable(table, file);
            check(readSlowly(reference, file), "a written table reads back");
            checkAgainstReference(table, reference, "reload");
            break;
        }
        case 8: {
            // A file of the script's own: loads over old text, hidden cells included.
            const std::string file = script.text() + script.text() + script.text();
            bool loaded = true;
            try {
                calend::parseTable(table, file);
            } catch (const calend::Error &) {
                loaded = false;
            }
            if (table.colCount() * table.rowCount() > 10'000)
                return; // large counts only test the bounds
            check(readSlowly(reference, file) == loaded, "same success as the reference");
            checkAgainstReference(table, reference, "load");
            break;
        }
        default: {
            // A cell long enough to be kept with its cell ends.
            const std::string text(70'000 + script.byte(), static_cast<char>('a' + col));
            table.setCell(col, row, text);
            reference.setCell(col, row, text);
            checkAgainstReference(table, reference, "long cell");
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    checkWrittenGridReadsBack(bytes);
    checkEditsAgainstReference(bytes);

    CellTable grid = usedGrid();
    bool ok = true;
    try {
        calend::parseTable(grid, std::string(bytes));
    } catch (const calend::Error &error) {
        check(error.code() == calend::kInvalidNumericInput, "only bad counts fail");
        ok = false;
    }
    checkInvariants(grid);
    // Huge grids from tiny files only test the bounds, which the unit tests cover; the
    // cell by cell checks would make them too slow to fuzz.
    if (static_cast<std::int64_t>(grid.colCount()) * grid.rowCount() > kMaxCheckedCells)
        return 0;

    CellTable expected = usedGrid();
    check(readSlowly(expected, bytes) == ok, "same success");
    checkSame(grid, expected);
    if (ok)
        checkRoundTrip(grid);
    return 0;
}
