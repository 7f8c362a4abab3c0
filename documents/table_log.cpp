/*
 * Turns the table's notices into numbered changes over a shared base copy, so a snapshot can be
 * rebuilt on another thread. The notices and snapshot() must come on one thread, since base_,
 * changes_ and generation_ have no lock; what other threads write sits in Rebuilt, under its
 * mutex. A snapshot's call leaves its table there, and the next snapshot() adopts it and drops the
 * changes it already holds. A change is logged before the view hears of it.
 */
#include "table_log.h"

#include <mutex>
#include <utility>

namespace calend {

// Held by the log and by each call that replays changes, so such a call can still run after the
// log is gone.
struct TableLog::Rebuilt
{
    std::mutex mutex;
    std::shared_ptr<const CellTable> table;
    std::uint64_t generation = 0;
    std::uint64_t changes = 0; // the changes it holds, counted from the generation's start
    // Bases given up, freed by the next rebuild: freeing a large table takes long.
    std::vector<std::shared_ptr<const CellTable>> givenUp;
};

TableLog::TableLog(CellTable &table) : table_(table), rebuilt_(std::make_shared<Rebuilt>())
{
    rebase();
    table_.setListener(this);
}

TableLog::~TableLog()
{
    table_.setListener(nullptr);
}

void TableLog::setView(CellTable::Listener *view)
{
    view_ = view;
    table_.setListener(this);
}

void TableLog::giveUpBase()
{
    const std::lock_guard lock(rebuilt_->mutex);
    rebuilt_->givenUp.push_back(std::move(base_));
}

void TableLog::rebase()
{
    giveUpBase();
    base_ = detachedCopy(table_);
    changes_.clear();
    firstChange_ = 0;
    // Change numbers restart at 0, so the new generation keeps a table rebuilt under the old
    // numbering from being adopted.
    ++generation_;
}

void TableLog::adoptRebuilt()
{
    const std::lock_guard lock(rebuilt_->mutex);
    if (!rebuilt_->table || rebuilt_->generation != generation_ || rebuilt_->changes <= firstChange_)
        return;
    // With firstChange_ 0, seven changes logged and a rebuild that holds 5, the first five go and
    // two stay, now numbered from 5.
    changes_.erase(changes_.begin(),
                   changes_.begin() + static_cast<std::ptrdiff_t>(rebuilt_->changes - firstChange_));
    firstChange_ = rebuilt_->changes;
    // Not giveUpBase(): it would lock the mutex already held here.
    rebuilt_->givenUp.push_back(std::move(base_));
    base_ = std::move(rebuilt_->table);
}

void TableLog::record(Change change)
{
    changes_.push_back(std::move(change));
}

std::function<std::shared_ptr<const CellTable>()> TableLog::snapshot()
{
    adoptRebuilt();
    if (changes_.empty())
        return [base = base_] {
            return base;
        };
    return [base = base_, changes = changes_, generation = generation_, end = firstChange_ + changes_.size(),
            rebuilt = rebuilt_] {
        auto table = std::make_shared<CellTable>(*base);
        // Order matters: the row number in a change counts on the inserts and removals before it.
        for (const Change &change : changes)
            replay(*table, change);
        // Freed here, when this holds the last of them, and not where the table is typed into.
        std::vector<std::shared_ptr<const CellTable>> givenUp;
        // Declared outside the lock's scope, so the replaced table is freed after the mutex is
        // released and the typing thread does not wait for it.
        std::shared_ptr<const CellTable> older;
        {
            const std::lock_guard lock(rebuilt->mutex);
            givenUp = std::move(rebuilt->givenUp);
            if (rebuilt->generation != generation || rebuilt->changes < end) {
                older = std::exchange(rebuilt->table, table);
                rebuilt->generation = generation;
                rebuilt->changes = end;
            }
        }
        return std::shared_ptr<const CellTable>(std::move(table));
    };
}

void TableLog::replay(CellTable &table, const Change &change)
{
    switch (change.kind) {
    case Change::Kind::Row: {
        // setRowCells writes only the cells it is given: without this, a row cut from 5 cells to 2
        // would keep the last three.
        table.clearRow(change.row);
        const std::vector<std::string> &cells = *change.cells;
        std::vector<std::string_view> views(cells.begin(), cells.end());
        table.setRowCells(change.row, views);
        break;
    }
    case Change::Kind::Insert:
        table.insertRow(change.row);
        break;
    case Change::Kind::Remove:
        table.removeRow(change.row);
        break;
    case Change::Kind::Counts:
        table.setColCount(change.cols);
        table.setRowCount(change.rows);
        break;
    case Change::Kind::Fixed:
        table.setFixedRows(change.rows);
        break;
    }
}

// Nothing is logged for a notice that comes before its change, as the table still has its old
// state.
void TableLog::countsAboutToChange(int newCols, int newRows)
{
    if (view_)
        view_->countsAboutToChange(newCols, newRows);
}

void TableLog::countsChanged(int oldCols, int oldRows)
{
    record({Change::Kind::Counts, 0, table_.colCount(), table_.rowCount(), {}});
    if (view_)
        view_->countsChanged(oldCols, oldRows);
}

void TableLog::aboutToReset()
{
    if (view_)
        view_->aboutToReset();
}

// Everything may have changed (a load): the one full copy, outside typing.
void TableLog::reset()
{
    rebase();
    if (view_)
        view_->reset();
}

void TableLog::cellsChanged(int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        auto cells = std::make_shared<std::vector<std::string>>();
        // Stored cells, not shown columns: text hidden by the column count belongs to the copy
        // too.
        const int count = table_.storedCellCount(row);
        cells->reserve(static_cast<std::size_t>(count));
        for (int col = 0; col < count; ++col)
            cells->emplace_back(table_.cell(col, row));
        record({Change::Kind::Row, row, 0, 0, std::move(cells)});
    }
    if (view_)
        view_->cellsChanged(firstRow, lastRow);
}

void TableLog::currentChanged(int col, int row)
{
    // The selection is not logged, so a snapshot's current cell may be out of date.
    if (view_)
        view_->currentChanged(col, row);
}

void TableLog::fixedRowsChanged()
{
    record({Change::Kind::Fixed, 0, 0, table_.fixedRows(), {}});
    if (view_)
        view_->fixedRowsChanged();
}

void TableLog::rowAboutToBeInserted(int row)
{
    if (view_)
        view_->rowAboutToBeInserted(row);
}

void TableLog::rowInserted(int row)
{
    record({Change::Kind::Insert, row, 0, 0, {}});
    if (view_)
        view_->rowInserted(row);
}

void TableLog::rowAboutToBeRemoved(int row)
{
    if (view_)
        view_->rowAboutToBeRemoved(row);
}

void TableLog::rowRemoved(int row)
{
    record({Change::Kind::Remove, row, 0, 0, {}});
    if (view_)
        view_->rowRemoved(row);
}

} // namespace calend
