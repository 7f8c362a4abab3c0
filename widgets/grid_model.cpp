/*
 * Lets Qt views show and edit a cell table without a second copy of its text. Views pull cells and
 * headings through data() and headerData(), which convert them on each request. Edits leave
 * through setData(), and what the table then does comes back as notices, which turn into the
 * model's signals. Notices of a size change or a reset come in pairs around the change, so each
 * begin call must be matched by its end call.
 */
#include "grid_model.h"

#include "cp1252.h"

#include <QApplication>
#include <QPalette>

namespace calend {

namespace {

// A cell shows no more than fits a wide screen many times over, so painting a cell of
// many megabytes converts only its start (editing gets the whole text).
constexpr std::size_t kMaxShownBytes = 4096;

std::string_view shownText(std::string_view text)
{
    // substr() takes a shorter cell whole. The text has one byte per character, so the cut cannot
    // split one.
    return text.substr(0, kMaxShownBytes);
}

} // namespace

CellTableModel::CellTableModel(CellTable &table, QObject *parent) : QAbstractTableModel(parent), table_(table)
{
    table_.setListener(this);
}

CellTableModel::~CellTableModel()
{
    // The destructor still calls the table, so the table must outlive the model.
    table_.setListener(nullptr);
}

int CellTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : table_.rowCount();
}

int CellTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.colCount();
}

QVariant CellTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return fromCp1252(shownText(table_.cell(index.column(), index.row())));
    if (role == Qt::EditRole)
        return fromCp1252(table_.cell(index.column(), index.row()));
    if (role == Qt::BackgroundRole && index.row() < table_.fixedRows())
        return QApplication::palette().button();
    if ((role == Qt::DecorationRole || role == Qt::ToolTipRole) && extras_ &&
        index.row() >= table_.fixedRows())
        return extras_(index.column(), index.row(), role);
    return {};
}

bool CellTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const std::string text = toCp1252(value.toString());
    // The comparison is made in the table's encoding. Closing an editor with the text unchanged
    // counts as success but calls neither the handler nor setCell(), so nothing lands in an undo
    // history.
    if (text == table_.cell(index.column(), index.row()))
        return true;
    if (editHandler_)
        editHandler_(index.column(), index.row(), text);
    else
        table_.setCell(index.column(), index.row(), text);
    return true;
}

Qt::ItemFlags CellTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() < table_.fixedRows())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (table_.fixedRows() > 0)
        return fromCp1252(shownText(table_.cell(section, 0)));
    return columnLabels_.value(section);
}

void CellTableModel::setColumnLabels(const QStringList &labels)
{
    columnLabels_ = labels;
    emit headerDataChanged(Qt::Horizontal, 0, table_.colCount() - 1);
}

void CellTableModel::countsAboutToChange(int newCols, int newRows)
{
    const int rows = table_.rowCount();
    const int cols = table_.colCount();
    if (newRows > rows) {
        pending_ = Pending::InsertRows;
        // Qt's ranges are inclusive: growing from 5 rows to 8 announces rows 5 to 7, and shrinking
        // back removes the same three.
        beginInsertRows({}, rows, newRows - 1);
    } else if (newRows < rows) {
        pending_ = Pending::RemoveRows;
        beginRemoveRows({}, newRows, rows - 1);
    } else if (newCols > cols) {
        pending_ = Pending::InsertColumns;
        beginInsertColumns({}, cols, newCols - 1);
    } else if (newCols < cols) {
        pending_ = Pending::RemoveColumns;
        beginRemoveColumns({}, newCols, cols - 1);
    }
}

void CellTableModel::countsChanged(int, int)
{
    // Clearing the note as it is read lets one begin call be ended once; a notice that announced
    // nothing ends nothing.
    const Pending done = std::exchange(pending_, Pending::None);
    switch (done) {
    case Pending::InsertRows:
        endInsertRows();
        break;
    case Pending::RemoveRows:
        endRemoveRows();
        break;
    case Pending::InsertColumns:
        endInsertColumns();
        emit columnsChanged();
        break;
    case Pending::RemoveColumns:
        endRemoveColumns();
        emit columnsChanged();
        break;
    case Pending::None:
        break;
    }
}

void CellTableModel::aboutToReset()
{
    beginResetModel();
}

void CellTableModel::reset()
{
    endResetModel();
    // Sent after endResetModel(), so receivers find the model usable again.
    emit tableReset();
}

void CellTableModel::cellsChanged(int firstRow, int lastRow)
{
    // The range may run past the last row. In an empty table this gives -1, and the early return
    // keeps invalid indexes out of the signal.
    const int last = std::min(lastRow, table_.rowCount() - 1);
    if (firstRow > last)
        return;
    emit dataChanged(index(firstRow, 0), index(last, table_.colCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    // dataChanged() does not refresh headers, and headerData() reads row 0.
    if (firstRow < table_.fixedRows())
        emit headerDataChanged(Qt::Horizontal, 0, table_.colCount() - 1);
}

void CellTableModel::currentChanged(int col, int row)
{
    emit currentCellChanged(col, row);
}

void CellTableModel::fixedRowsChanged()
{
    // headerData() switches between row 0 and the labels when the fixed rows appear or go.
    emit headerDataChanged(Qt::Horizontal, 0, table_.colCount() - 1);
    emit headingRowsChanged();
}

void CellTableModel::rowAboutToBeInserted(int row)
{
    beginInsertRows({}, row, row);
}

void CellTableModel::rowInserted(int)
{
    endInsertRows();
}

void CellTableModel::rowAboutToBeRemoved(int row)
{
    beginRemoveRows({}, row, row);
}

void CellTableModel::rowRemoved(int)
{
    endRemoveRows();
}

} // namespace calend
