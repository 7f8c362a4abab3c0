// Feeds arbitrary bytes to the table reader and compares the result with a slow reader
// that follows the format rule by rule, one byte at a time, splitting every line with
// SEPARA_CAMPOS. Besides crashes and sanitizer reports it checks what callers rely on:
// a failure is "Invalid numeric input" only, counts stay within bounds, the reader stores
// only text setCell would store unchanged, and a grid that was read writes back and reads
// back the same. The same bytes also make cell texts for a grid of their own, stored
// through setCell as typing or pasting would: whatever the writer makes of it reads back
// to the same cells.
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

// Returns false where the table reader throws "Invalid numeric input".
bool readSlowly(CellTable &grid, std::string_view bytes)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    checkWrittenGridReadsBack(bytes);

    CellTable grid = usedGrid();
    bool ok = true;
    try {
        calend::parseTable(grid, std::string(bytes));
    } catch (const calend::IoError &error) {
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
