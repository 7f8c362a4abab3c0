/*
 * Makes each change on the table at once, then pushes a command that can take it back and do it
 * again. The commands hold copies of the cells, hidden ones included, and write them back past the
 * filter that typing goes through. They find their rows by number, so they fit the table only
 * while its rows change through this history; after a change from elsewhere clear() must drop
 * them. Typing is merged into one command as long as the session number stays the same.
 */
#include "table_history.h"

#include "row_edits.h"

#include <algorithm>
#include <QUndoCommand>
#include <QUndoStack>
#include <string>
#include <vector>

namespace calend {

namespace {

using Cells = std::vector<std::string>;

// Every stored cell of a row, hidden ones included.
Cells cellsOf(const CellTable &table, int row)
{
    Cells cells;
    const int count = table.storedCellCount(row);
    cells.reserve(static_cast<std::size_t>(count));
    for (int col = 0; col < count; ++col)
        cells.emplace_back(table.cell(col, row));
    return cells;
}

// Puts a row back exactly as it was: these cells, and no others.
void putCells(CellTable &table, int row, const Cells &cells)
{
    // setRowCells leaves cells beyond the given texts alone, so the texts must cover what the row
    // holds now as well. With 5 cells stored and 3 to put back, 5 texts go in, and the last two,
    // being empty, wipe the surplus.
    const std::size_t count = std::max(static_cast<std::size_t>(table.storedCellCount(row)), cells.size());
    std::vector<std::string_view> texts(count);
    std::copy(cells.begin(), cells.end(), texts.begin());
    table.setRowCells(row, texts);
}

// Puts one cell back as it was, unfiltered (a loaded cell may hold what typing cannot).
void putCell(CellTable &table, int col, int row, const std::string &text)
{
    // setRowCells writes from column 0 on, so the cells before `col` are handed back unchanged;
    // those after it stay by themselves. For column 2 three texts go in: cells 0 and 1 as they
    // are, then `text`.
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(col));
    for (int before = 0; before < col; ++before)
        cells.emplace_back(table.cell(before, row));
    std::vector<std::string_view> texts(cells.begin(), cells.end());
    texts.emplace_back(text);
    table.setRowCells(row, texts);
}

struct Place
{
    int col;
    int row;
};

Place currentOf(const CellTable &table)
{
    return {table.currentCol(), table.currentRow()};
}

// The place of a step becomes current again, so the user sees what it changed.
void showPlace(CellTable &table, Place place)
{
    // selectCell throws for a place outside the table, and a heading row is no place to return to;
    // in both cases the current cell stays where it is.
    if (place.row >= table.fixedRows() && place.row < table.rowCount() && place.col < table.colCount())
        table.selectCell(place.col, place.row);
}

// A step done once already when it is recorded: the first redo (QUndoStack::push)
// does nothing.
class Step : public QUndoCommand
{
public:
    void redo() final
    {
        if (done_) {
            done_ = false;
            return;
        }
        again();
    }

protected:
    // Does the change again from the state undo() left, which is the state before the change was
    // first made.
    virtual void again() = 0;

private:
    bool done_ = true;
};

// Typing into one cell, one keystroke after another.
class CellEdit : public Step
{
public:
    // QUndoStack offers a new command to mergeWith() only when both ids are equal and not -1. The
    // other steps here keep the default -1, so they stay separate, and the cast in mergeWith()
    // meets nothing but a CellEdit.
    static constexpr int kId = 1;

    CellEdit(CellTable &table, int col, int row, int session, std::string before, std::string after)
        : table_(table), col_(col), row_(row), session_(session), before_(std::move(before)),
          after_(std::move(after))
    {}

    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const CellEdit *>(other);
        if (next->col_ != col_ || next->row_ != row_ || next->session_ != session_)
            return false;
        // before_ stays that of the first keystroke: "a", "ab", "abc" typed into an empty cell end
        // as one step from "" to "abc".
        after_ = next->after_;
        // Typed back to what it was: no step at all.
        setObsolete(after_ == before_);
        return true;
    }
    void undo() override { put(before_); }

protected:
    void again() override { put(after_); }

private:
    void put(const std::string &text)
    {
        putCell(table_, col_, row_, text);
        showPlace(table_, {col_, row_});
    }

    CellTable &table_;
    int col_;
    int row_;
    int session_;
    std::string before_;
    std::string after_;
};

// Rows rewritten in place (a move: two rows exchanged; the only entry emptied).
class RowsRewritten : public Step
{
public:
    struct Row
    {
        int row;
        Cells before;
        Cells after;
    };

    RowsRewritten(CellTable &table, std::vector<Row> rows, Place placeBefore, Place placeAfter)
        : table_(table), rows_(std::move(rows)), placeBefore_(placeBefore), placeAfter_(placeAfter)
    {}

    void undo() override
    {
        // The rows keep their numbers in this kind of step, so each can be rewritten on its own,
        // in any order.
        for (const Row &row : rows_)
            putCells(table_, row.row, row.before);
        showPlace(table_, placeBefore_);
    }

protected:
    void again() override
    {
        for (const Row &row : rows_)
            putCells(table_, row.row, row.after);
        showPlace(table_, placeAfter_);
    }

private:
    CellTable &table_;
    std::vector<Row> rows_;
    Place placeBefore_;
    Place placeAfter_;
};

// A row added at the end. Lowering the row count does not erase stored cells, so undo has to
// restore what lay hidden in that place.
class RowAppended : public Step
{
public:
    RowAppended(CellTable &table, Cells hiddenBefore, Place placeBefore)
        : table_(table), hiddenBefore_(std::move(hiddenBefore)), placeBefore_(placeBefore)
    {}

    void undo() override
    {
        // The new count is also the number of the row dropped: of 5 rows, 4 remain and row 4 now
        // lies past the end.
        const int added = table_.rowCount() - 1;
        table_.setRowCount(added);
        // The row past the end keeps what it held before (hidden cells come back).
        putCells(table_, added, hiddenBefore_);
        showPlace(table_, placeBefore_);
    }

protected:
    void again() override { appendEmptyRow(table_); }

private:
    CellTable &table_;
    Cells hiddenBefore_;
    Place placeBefore_;
};

// A row taken out, with its cells kept for undo. No place after the step is stored, since
// CellTable::removeRow picks the new current row itself.
class RowRemoved : public Step
{
public:
    RowRemoved(CellTable &table, int row, Cells cells, Place placeBefore)
        : table_(table), row_(row), cells_(std::move(cells)), placeBefore_(placeBefore)
    {}

    void undo() override
    {
        // The empty row is opened first, which moves the following rows down; writing the cells
        // before that would overwrite the row now standing there.
        table_.insertRow(row_);
        putCells(table_, row_, cells_);
        showPlace(table_, placeBefore_);
    }

protected:
    void again() override { table_.removeRow(row_); }

private:
    CellTable &table_;
    int row_;
    Cells cells_;
    Place placeBefore_;
};

// Rows put in together (a drop of several files or links).
class RowsInserted : public Step
{
public:
    RowsInserted(CellTable &table, int first, std::vector<Cells> rows, Place placeBefore, Place placeAfter)
        : table_(table), first_(first), rows_(std::move(rows)), placeBefore_(placeBefore),
          placeAfter_(placeAfter)
    {}

    void undo() override
    {
        // After each removal the next inserted row moves up to first_. With first_ 3 and three
        // rows, removing row 3 three times takes out what were rows 3, 4 and 5.
        for (std::size_t taken = 0; taken < rows_.size(); ++taken)
            table_.removeRow(first_);
        showPlace(table_, placeBefore_);
    }

protected:
    void again() override
    {
        int row = first_;
        for (const Cells &cells : rows_) {
            table_.insertRow(row);
            putCells(table_, row++, cells);
        }
        showPlace(table_, placeAfter_);
    }

private:
    CellTable &table_;
    int first_;
    std::vector<Cells> rows_;
    Place placeBefore_;
    Place placeAfter_;
};

} // namespace

TableHistory::TableHistory(CellTable &table) : table_(table), stack_(std::make_unique<QUndoStack>()) {}

// Defined here, where QUndoStack is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TableHistory::~TableHistory() = default;

void TableHistory::editCell(int col, int row, std::string_view text)
{
    // Copied, because the view returned by cell() points into storage that setCell replaces.
    std::string before(table_.cell(col, row));
    table_.setCell(col, row, text);
    // Read back rather than taken from `text`, since setCell may filter it. If the stored cell did
    // not change, no step is recorded.
    std::string after(table_.cell(col, row));
    if (after != before)
        stack_->push(new CellEdit(table_, col, row, session_, std::move(before), std::move(after)));
}

void TableHistory::seal()
{
    // mergeWith() refuses a command with another session number, so this alone separates the
    // steps; the stack itself is not touched.
    ++session_;
}

void TableHistory::appendRow()
{
    const Place placeBefore = currentOf(table_);
    // rowCount() is the number of the row about to appear. Its hidden cells must be copied before
    // the row is emptied.
    Cells hiddenBefore = cellsOf(table_, table_.rowCount());
    appendEmptyRow(table_);
    seal();
    stack_->push(new RowAppended(table_, std::move(hiddenBefore), placeBefore));
}

void TableHistory::removeRow(int row)
{
    const Place placeBefore = currentOf(table_);
    Cells cells = cellsOf(table_, row);
    seal();
    // CellTable::removeRow throws when it would leave no row below the headings, so a last entry
    // is emptied instead, and one that stores nothing leaves no step.
    if (table_.rowCount() - table_.fixedRows() < 2) {
        if (cells.empty())
            return;
        table_.clearRow(row);
        // The empty third member is the row's state after the step: putCells then blanks whatever
        // the row holds. Clearing does not move the current cell, so both places are the same.
        stack_->push(new RowsRewritten(table_, {{row, std::move(cells), {}}}, placeBefore, placeBefore));
        return;
    }
    table_.removeRow(row);
    stack_->push(new RowRemoved(table_, row, std::move(cells), placeBefore));
}

int TableHistory::moveRow(int row, int step)
{
    const Place placeBefore = currentOf(table_);
    const int other = row + step;
    // Both rows are copied before the move; their last members are filled in after it. Row 4 with
    // step -1 records rows 4 and 3.
    std::vector<RowsRewritten::Row> rows{{row, cellsOf(table_, row), {}},
                                         {other, cellsOf(table_, other), {}}};
    // Qualified, because the plain name would find this member function instead of the one in the
    // namespace.
    const int target = calend::moveRow(table_, row, step);
    for (RowsRewritten::Row &changed : rows)
        changed.after = cellsOf(table_, changed.row);
    seal();
    stack_->push(new RowsRewritten(table_, std::move(rows), placeBefore, currentOf(table_)));
    return target;
}

void TableHistory::insertRows(int first, const std::vector<std::vector<std::string>> &rows)
{
    if (rows.empty())
        return;
    // Comes before the first insertion, so a refusal leaves the table and the history as they
    // were.
    checkRoomForRows(table_, static_cast<int>(rows.size()));
    const Place placeBefore = currentOf(table_);
    std::vector<Cells> stored;
    stored.reserve(rows.size());
    int row = first;
    for (const std::vector<std::string> &cells : rows) {
        table_.insertRow(row);
        for (std::size_t col = 0; col < cells.size(); ++col)
            table_.setCell(static_cast<int>(col), row, cells[col]);
        // What the table kept is recorded, not what was passed in: setCell may have filtered it,
        // and redo writes these cells unfiltered.
        stored.push_back(cellsOf(table_, row++));
    }
    // Must come before the step is made, which takes the current cell as its place after the
    // change.
    table_.selectCell(0, first);
    seal();
    stack_->push(new RowsInserted(table_, first, std::move(stored), placeBefore, currentOf(table_)));
}

bool TableHistory::canUndo() const
{
    return stack_->canUndo();
}

bool TableHistory::canRedo() const
{
    return stack_->canRedo();
}

void TableHistory::undo()
{
    // Typing after an undo must not merge into the step that is now on top of the stack.
    seal();
    stack_->undo();
    // Runs even when the stack had nothing to undo.
    if (afterStep_)
        afterStep_();
}

void TableHistory::redo()
{
    seal();
    stack_->redo();
    if (afterStep_)
        afterStep_();
}

void TableHistory::clear()
{
    seal();
    // Drops the commands without undoing them; the table keeps its present cells.
    stack_->clear();
}

} // namespace calend
