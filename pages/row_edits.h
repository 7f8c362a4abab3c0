// Row edits shared by the launch lists and the annotations.
#pragma once

#include "storage/cell_table.h"
#include "storage/errors.h"
#include "storage/table_file.h"
#include "widgets/cp1252.h"

#include <string>

namespace calend {

// Refuses `added` more rows when the table file could not hold them.
inline void checkRoomForRows(const CellTable &table, int added)
{
    if (!fitsTableFile(table.colCount(), table.rowCount() + added))
        throw Error(
            toCp1252(QStringLiteral("A tabela já tem o máximo de linhas que o arquivo pode guardar (%1).")
                         .arg(kMaxTableRows)));
}

// A new last row, cleared, so text left there by an earlier, longer list does not come back,
// and its first cell current, so what is typed next goes there and not over an entry.
// Refused when the table file could not hold one more row.
inline void appendEmptyRow(CellTable &table)
{
    checkRoomForRows(table, 1);
    table.setRowCount(table.rowCount() + 1);
    table.clearRow(table.rowCount() - 1);
    table.selectCell(0, table.rowCount() - 1);
}

// The move buttons exchange two neighbouring rows through their row text, so
// cells that were empty come back as " ".
inline void exchangeRows(CellTable &table, int upper)
{
    const std::string upperText = table.rowText(upper);
    const std::string lowerText = table.rowText(upper + 1);
    table.setRowText(upper, lowerText);
    table.setRowText(upper + 1, upperText);
}

// Moves row `row` one place up (step -1) or down (+1) and selects it at its new
// place; returns that row. The caller checks that both rows exist.
inline int moveRow(CellTable &table, int row, int step)
{
    const int target = row + step;
    exchangeRows(table, std::min(row, target));
    table.selectRow(target);
    return target;
}

} // namespace calend
