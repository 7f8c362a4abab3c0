/*
 * Stands between the table's model and the view, translating row numbers in both directions and
 * passing on the source's change notices in the view's numbering. Unfiltered, rows map to
 * themselves; filtered, shown_ is the map, and its ascending order is what lets the lookups search
 * it by halves. A change of rows comes as two notices: the first notes the place in pending_ and
 * opens the change, the second brings shown_ up to date and closes it. Columns are the same on
 * both sides.
 */
#include "visible_rows_model.h"

#include "grid_model.h"

#include <algorithm>

namespace calend {

VisibleRowsModel::VisibleRowsModel(CellTableModel &rows, QObject *parent)
    : QAbstractProxyModel(parent), source_(rows)
{
    // The base class keeps the source but does not relay its row, column and data notices, hence
    // the connections that follow.
    QAbstractProxyModel::setSourceModel(&source_);
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] {
        // The search runs again on the reloaded table before the reset ends, because views read
        // the rows anew as soon as it does.
        if (filtered_)
            collectFound();
        endResetModel();
    });
    connect(&source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { sourceRowsAboutToBeInserted(first, last); });
    connect(&source_, &QAbstractItemModel::rowsInserted, this, [this] { sourceRowsInserted(); });
    connect(&source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { sourceRowsAboutToBeRemoved(first, last); });
    connect(&source_, &QAbstractItemModel::rowsRemoved, this, [this] { sourceRowsRemoved(); });
    // Columns are the table's in either case.
    connect(&source_, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertColumns({}, first, last); });
    connect(&source_, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(&source_, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(&source_, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(&source_, &QAbstractItemModel::dataChanged, this, &VisibleRowsModel::sourceDataChanged);
    connect(&source_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

// Calls `found` at once, inside the reset. A new search while filtered rebuilds the list, so rows
// revealed or added under the earlier one go unless it finds them too.
void VisibleRowsModel::showFound(Found found, Holds holds)
{
    beginResetModel();
    found_ = std::move(found);
    holds_ = std::move(holds);
    filtered_ = true;
    collectFound();
    endResetModel();
}

void VisibleRowsModel::showAll()
{
    // Without a filter there is nothing to undo, and a needless reset would cost the view its
    // current cell and selection.
    if (!filtered_)
        return;
    beginResetModel();
    filtered_ = false;
    shown_ = {};
    found_ = {};
    holds_ = {};
    endResetModel();
}

void VisibleRowsModel::reveal(int tableRow)
{
    if (!filtered_ || tableRow < 0 || tableRow >= source_.rowCount())
        return;
    // With shown_ {0, 4, 9}, row 6 gets place 2 and the list becomes {0, 4, 6, 9}; row 9 is found
    // already at place 2 and nothing happens.
    const int at = firstShownFrom(tableRow);
    if (at < static_cast<int>(shown_.size()) && shown_[static_cast<std::size_t>(at)] == tableRow)
        return;
    beginInsertRows({}, at, at);
    shown_.insert(shown_.begin() + at, tableRow);
    endInsertRows();
}

void VisibleRowsModel::collectFound()
{
    // The smaller of the two counts, as a table may hold fewer rows than its headings call for.
    // With one heading row and found rows {3, 7}, shown_ becomes {0, 3, 7}; `found` must leave the
    // headings out, or they would be listed twice.
    const int headings = std::min(source_.table().fixedRows(), source_.table().rowCount());
    std::vector<int> found = found_();
    shown_.clear();
    shown_.reserve(static_cast<std::size_t>(headings) + found.size());
    for (int row = 0; row < headings; ++row)
        shown_.push_back(row);
    shown_.insert(shown_.end(), found.begin(), found.end());
}

int VisibleRowsModel::tableRow(int shownRow) const
{
    if (!filtered_)
        return shownRow;
    return shownRow >= 0 && shownRow < static_cast<int>(shown_.size())
               ? shown_[static_cast<std::size_t>(shownRow)]
               : -1;
}

int VisibleRowsModel::shownRow(int tableRow) const
{
    if (!filtered_)
        return tableRow;
    // The search stops at the first row not below the one wanted, so equality must still be
    // checked: in {0, 4, 9}, row 4 gives 1 and row 5 gives -1.
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), tableRow);
    return at != shown_.end() && *at == tableRow ? static_cast<int>(at - shown_.begin()) : -1;
}

int VisibleRowsModel::firstShownFrom(int row) const
{
    // Gives the list's size when every shown row lies before `row`, which still serves as a place
    // to insert at.
    return static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), row) - shown_.begin());
}

QModelIndex VisibleRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    // A hidden row arrives here from mapFromSource as -1 and so yields an invalid index.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex VisibleRowsModel::parent(const QModelIndex &) const
{
    return {};
}

int VisibleRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return filtered_ ? static_cast<int>(shown_.size()) : source_.rowCount();
}

int VisibleRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : source_.columnCount();
}

QModelIndex VisibleRowsModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return source_.index(tableRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex VisibleRowsModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return index(shownRow(sourceIndex.row()), sourceIndex.column());
}

// The headings are the table's, whichever rows are shown.
QVariant VisibleRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Asked of the source directly, since the base class looks the column up through a cell of row
    // 0, which does not exist when no row is shown.
    if (orientation == Qt::Horizontal)
        return source_.headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

// Rows added while filtered are shown: the user added them, or an undo put them back.
void VisibleRowsModel::sourceRowsAboutToBeInserted(int first, int last)
{
    const int count = last - first + 1;
    const int shownFirst = filtered_ ? firstShownFrom(first) : first;
    // The place is worked out while shown_ still has the old numbering; both counts are equal
    // because all the new rows are shown.
    pending_ = {first, count, shownFirst, count};
    beginInsertRows({}, shownFirst, shownFirst + count - 1);
}

void VisibleRowsModel::sourceRowsInserted()
{
    if (filtered_) {
        const auto from = shown_.begin() + pending_.shownFirst;
        // Later rows are renumbered before the new ones go in, or those would be shifted too. Two
        // rows added at 5 turn {0, 4, 9} into {0, 4, 11}, then {0, 4, 5, 6, 11}.
        std::for_each(from, shown_.end(), [this](int &row) { row += pending_.count; });
        std::vector<int> added(static_cast<std::size_t>(pending_.count));
        for (int index = 0; index < pending_.count; ++index)
            added[static_cast<std::size_t>(index)] = pending_.first + index;
        shown_.insert(shown_.begin() + pending_.shownFirst, added.begin(), added.end());
    }
    endInsertRows();
}

void VisibleRowsModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    const int count = last - first + 1;
    if (!filtered_) {
        pending_ = {first, count, first, count};
    } else {
        const int shownFirst = firstShownFrom(first);
        // Counts the shown rows among those going. Removing rows 5 to 9 from {0, 4, 9, 12} gives
        // place 2 and a shown count of 1, though the table loses five.
        pending_ = {first, count, shownFirst, firstShownFrom(last + 1) - shownFirst};
    }
    // When only hidden rows go, the view is told nothing, as an empty range is no valid removal;
    // sourceRowsRemoved tests the same count to keep begin and end paired.
    if (pending_.shownCount > 0)
        beginRemoveRows({}, pending_.shownFirst, pending_.shownFirst + pending_.shownCount - 1);
}

void VisibleRowsModel::sourceRowsRemoved()
{
    if (filtered_) {
        const auto from = shown_.begin() + pending_.shownFirst;
        shown_.erase(from, from + pending_.shownCount);
        // Shifts by the table's count, not the shown one: in the example above 12 becomes 7,
        // leaving {0, 4, 7}. This is needed even when no shown row was removed.
        std::for_each(shown_.begin() + pending_.shownFirst, shown_.end(),
                      [this](int &row) { row -= pending_.count; });
    }
    if (pending_.shownCount > 0)
        endRemoveRows();
}

// A row that comes to hold the search is shown; one that no longer does stays, so a
// row being typed in never vanishes.
void VisibleRowsModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    if (!filtered_) {
        emit dataChanged(index(topLeft.row(), topLeft.column()),
                         index(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    const int headings = source_.table().fixedRows();
    // Starts below the headings, which are shown already and are not entries to search; `holds_`
    // is asked about hidden rows alone.
    for (int row = std::max(topLeft.row(), headings); row <= bottomRight.row(); ++row) {
        if (shownRow(row) < 0 && holds_(row))
            reveal(row);
    }
    // Worked out after the loop, since reveal moves places. In {0, 4, 9}, a change to rows 3 to 5
    // is told as shown row 1; one to rows 5 to 8 gives first 2 and last 1, so nothing is sent.
    const int first = firstShownFrom(topLeft.row());
    const int last = firstShownFrom(bottomRight.row() + 1) - 1;
    if (first <= last)
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

} // namespace calend
