// The changes of a table since a copy of it, so a snapshot for another thread costs
// the changes made since, not the table: the copy (the base) is shared, the changes
// are replayed over a copy of it on the thread that asked, and what that thread
// rebuilt becomes the next base. The log is the table's listener and passes every
// notice on to the view's.
#pragma once

#include "storage/cell_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace calend {

class TableLog : private CellTable::Listener
{
public:
    explicit TableLog(CellTable &table);
    ~TableLog() override;
    TableLog(const TableLog &) = delete;
    TableLog &operator=(const TableLog &) = delete;

    // The view that hears of every change after the log (a grid's model, which made
    // itself the table's listener); none for none. The log is the table's listener again.
    void setView(CellTable::Listener *view);

    // The table as it is now, as a call that rebuilds it on any thread. Taking it
    // copies the changes since the base, never the table.
    std::function<std::shared_ptr<const CellTable>()> snapshot();

private:
    struct Change
    {
        enum class Kind
        {
            Row,    // the row's cells are `cells`
            Insert, // an empty row put in at `row`
            Remove, // row `row` taken out
            Counts, // `cols` columns and `rows` rows
            Fixed   // `rows` heading rows
        };
        Kind kind;
        int row = 0;
        int cols = 0;
        int rows = 0;
        std::shared_ptr<const std::vector<std::string>> cells;
    };
    // What a snapshot's call rebuilt, for the next snapshot to start from.
    struct Rebuilt;

    static void replay(CellTable &table, const Change &change);
    // A new base: the table as it is now (after a load, everything has changed).
    void rebase();
    // The base goes to the next rebuild to be freed there.
    void giveUpBase();
    // Starts from what a snapshot's call rebuilt, when that is newer than the base.
    void adoptRebuilt();
    void record(Change change);

    void countsAboutToChange(int newCols, int newRows) override;
    void countsChanged(int oldCols, int oldRows) override;
    void aboutToReset() override;
    void reset() override;
    void cellsChanged(int firstRow, int lastRow) override;
    void currentChanged(int col, int row) override;
    void fixedRowsChanged() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;

    CellTable &table_;
    CellTable::Listener *view_ = nullptr;
    std::shared_ptr<const CellTable> base_;
    // The changes since base_: the first is change number firstChange_ of the
    // generation (a rebase starts a new one).
    std::vector<Change> changes_;
    std::uint64_t firstChange_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Rebuilt> rebuilt_;
};

} // namespace calend
