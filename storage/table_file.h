// The table file: one format for every grid the program stores.
//   line 1: column count; line 2: row count; then one line per row, each cell
//   followed by SEPARADOR; lines end in CR LF.
#pragma once

#include "cell_table.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace calend {

// Counts past these fail with "Invalid numeric input" and leave the grid untouched.
inline constexpr int kMaxTableColumns = 400;
inline constexpr int kMaxTableRows = 1'000'000;

// Writes the grid's shown cells; the old file is replaced only once the new one
// is complete and flushed. Throws IoError.
void GRA_TABELA(const CellTable &grid, const std::filesystem::path &file);

// Fills the grid from the file. Throws IoError ("File not found",
// "Invalid numeric input", ...); the grid keeps what was set before the failing step.
void LER_TABELA(CellTable &grid, const std::filesystem::path &file);

// The same two, over bytes in memory.
std::string formatTable(const CellTable &grid);
void parseTable(CellTable &grid, std::string_view bytes);

} // namespace calend
