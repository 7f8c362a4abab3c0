// The undo history of a grid page: cell edits, added, deleted and moved rows, each one
// step back (Ctrl+Z) and forward again, until the page is saved or reloaded. A step
// keeps the rows it changed as they were before and after it, byte for byte, so an
// edit undone shows what was loaded and the page counts as unedited again.
#pragma once

#include "storage/cell_table.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QUndoStack;

namespace calend {

class TableHistory
{
public:
    explicit TableHistory(CellTable &table);
    ~TableHistory();
    TableHistory(const TableHistory &) = delete;
    TableHistory &operator=(const TableHistory &) = delete;

    // Stores `text` in the cell through CellTable::setCell. Edits of one cell follow
    // each other into one step until seal() (typing in a cell editor is one step).
    void editCell(int col, int row, std::string_view text);
    // The next cell edit starts a step of its own (an editor opened, another row chosen).
    void seal();

    // "Adiciona mais linhas": a new empty last row, its first cell current.
    void appendRow();
    // Deletes `row`; the only row below the headings is emptied instead, so the grid
    // always keeps one entry to type into.
    void removeRow(int row);
    // Moves `row` one place up (-1) or down (+1), as the move buttons do; returns the
    // row's new place. The caller checks that both rows exist.
    int moveRow(int row, int step);
    // Puts `rows` in at `first` on, their cells stored through CellTable::setCell; the
    // first of them becomes current. One step: one undo takes them all out again.
    // Refused when the table file could not hold them.
    void insertRows(int first, const std::vector<std::vector<std::string>> &rows);

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // Forgets every step: the page was saved or reloaded.
    void clear();

    // Runs after an undo or redo (a page shows what changed beyond the grid).
    void setAfterStep(std::function<void()> action) { afterStep_ = std::move(action); }

private:
    CellTable &table_;
    std::unique_ptr<QUndoStack> stack_;
    int session_ = 0;
    std::function<void()> afterStep_;
};

} // namespace calend
