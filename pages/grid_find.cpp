/*
 * Typing in the find field filters which grid rows are visible, while the table keeps all of its
 * rows. Table rows and shown positions can therefore differ, and the visible-rows model translates
 * between them. The folded index is made when the field opens, checked against the table's
 * revision at each use, and dropped on close.
 */
#include "grid_find.h"

#include "documents/table_document.h"
#include "find_field.h"
#include "storage/row_search.h"
#include "widgets/string_grid.h"
#include "widgets/visible_rows_model.h"

namespace calend {

GridFind::GridFind(FindField &field, StringGrid &grid, TableDocument &document, std::function<void()> open)
    : QObject(&field), field_(field), grid_(grid), document_(document), open_(std::move(open))
{
    // The text is folded when the field is first opened, never at a load or a save.
    connect(&field_, &FindField::opened, this, [this] { index(); });
    connect(&field_, &QLineEdit::textChanged, this, &GridFind::search);
    connect(&field_, &QLineEdit::returnPressed, this, &GridFind::takeFirst);
    connect(&field_, &FindField::downPressed, this, &GridFind::enterGrid);
    connect(&field_, &FindField::closed, this, &GridFind::closed);
}

GridFind::~GridFind() = default;

// The reference is good only until the next rebuild or until the field closes, so it is used at
// once and not kept.
const RowSearchIndex &GridFind::index()
{
    const CellTable &table = document_.table();
    if (!index_ || indexRevision_ != table.revision()) {
        index_.reset(); // the old text goes before the new one is made
        index_ = std::make_unique<RowSearchIndex>(table);
        indexRevision_ = table.revision();
    }
    return *index_;
}

void GridFind::search()
{
    std::vector<std::string> words = field_.words();
    if (words.empty()) {
        grid_.visibleRows()->showAll();
        return;
    }
    const CellTable &table = document_.table();
    // The first callback finds the matching rows through the index; the second tests one row
    // straight from the table. Each holds its own copy of the words.
    grid_.visibleRows()->showFound([this, words] { return index().rowsHolding(words); },
                                   [&table, words](int row) { return rowHoldsWords(table, row, words); });
}

int GridFind::firstShownRow() const
{
    // With table rows 2, 5 and 9 shown and 2 not an entry row, this returns 5, the table row, not
    // its shown position 1.
    const VisibleRowsModel &rows = *grid_.visibleRows();
    for (int shown = 0; shown < rows.rowCount(); ++shown) {
        const int row = rows.tableRow(shown);
        if (document_.isEntryRow(row))
            return row;
    }
    return -1;
}

void GridFind::choose(int row)
{
    CellTable &table = document_.table();
    table.selectCell(table.currentCol(), row);
}

void GridFind::takeFirst()
{
    const int row = firstShownRow();
    if (row < 0)
        return;
    choose(row);
    if (open_)
        open_();
    else
        grid_.setFocus(Qt::OtherFocusReason);
}

void GridFind::enterGrid()
{
    const int current = document_.table().currentRow();
    // A current entry row that is still shown is kept; otherwise the first entry shown takes over.
    // With none shown, only the focus moves.
    if (!document_.isEntryRow(current) || grid_.visibleRows()->shownRow(current) < 0) {
        const int row = firstShownRow();
        if (row >= 0)
            choose(row);
    }
    grid_.setFocus(Qt::OtherFocusReason);
}

// The current row stays, in view among all the rows; the folded text goes with the field.
void GridFind::closed()
{
    grid_.visibleRows()->showAll();
    index_.reset();
    grid_.setFocus(Qt::OtherFocusReason);
    if (grid_.currentIndex().isValid())
        grid_.scrollTo(grid_.currentIndex());
}

} // namespace calend
