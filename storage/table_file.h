// The table file: one format for every grid the program stores.
//   line 1: column count; line 2: row count; then one line per row, each cell
//   followed by kSeparator; lines end in CR LF. A UTF-8 byte-order mark before the
//   column count is skipped.
#pragma once

#include "cell_table.h"
#include "file_stamp.h"
#include "load_report.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace calend {

// Counts past these fail with "Invalid numeric input" and leave the grid untouched;
// the writer refuses them the same way.
inline constexpr int kMaxTableColumns = 400;
inline constexpr int kMaxTableRows = 1'000'000;

// True when a grid of these counts can be written (and so read back).
bool fitsTableFile(int cols, int rows);

// Writes the grid's shown cells; the old file is replaced only once the new one
// is complete and flushed. Throws Error; a grid past kMaxTableColumns or
// kMaxTableRows fails with "Invalid numeric input" (kInvalidNumericInput) and
// nothing is written.
// Returns the stamp of what was written.
FileStamp GRA_TABELA(const CellTable &grid, const std::filesystem::path &file);

// Fills the grid from the file. Throws Error ("File not found",
// "Invalid numeric input", ...); the grid keeps what was set before the failing step.
// Returns the stamp of what was read and whether the grid took all of it.
LoadReport LER_TABELA(CellTable &grid, const std::filesystem::path &file);

// The same two, over bytes in memory; formatTable refuses the same grids as GRA_TABELA.
// parseTable's report carries no stamp.
std::string formatTable(const CellTable &grid);
LoadReport parseTable(CellTable &grid, ByteBuffer bytes);
// A copy of the bytes is read (the table keeps pointing into it).
LoadReport parseTable(CellTable &grid, std::string_view bytes);

} // namespace calend
