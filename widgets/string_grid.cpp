#include "string_grid.h"

#include "cp1252.h"
#include "grid_model.h"
#include "storage/errors.h"
#include "visible_rows_model.h"

#include <climits>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace calend {

namespace {

// The separator byte between cells of a table file: a cell that held it would
// split in two on the next load, so the editor never lets it in.
constexpr char16_t kSeparatorChar = 0x00A6;

// Each keystroke reaches the cell, so a save made while the cell is still being
// edited stores what is typed.
class CellEditorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *grid = qobject_cast<StringGrid *>(this->parent());
        if (grid && !grid->takesTyping(index.column()))
            return nullptr;
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(INT_MAX);
        QPersistentModelIndex cell(index);
        if (grid)
            emit grid->editorOpened(index.column(), grid->visibleRows()->tableRow(index.row()));
        connect(editor, &QLineEdit::textEdited, editor, [editor, grid, cell](const QString &typed) {
            QString text = typed;
            if (text.contains(QChar(kSeparatorChar))) {
                const int cursor = editor->cursorPosition();
                const int removedBeforeCursor = typed.left(cursor).count(QChar(kSeparatorChar));
                text.remove(QChar(kSeparatorChar));
                editor->setText(text);
                editor->setCursorPosition(cursor - removedBeforeCursor);
            }
            const QString unstorable = unencodableCharacters(text);
            if (!unstorable.isEmpty() && grid)
                emit grid->unencodableTyped(unstorable);
            if (cell.isValid())
                const_cast<QAbstractItemModel *>(cell.model())->setData(cell, text, Qt::EditRole);
        });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text) // keeps the caret where the user is typing
            line->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }
};

} // namespace

StringGrid::StringGrid(int cols, int rows, int fixedRows, QWidget *parent)
    : StringGrid(std::make_unique<CellTable>(cols, rows, fixedRows), nullptr, parent)
{}

StringGrid::StringGrid(CellTable &table, QWidget *parent) : StringGrid(nullptr, &table, parent) {}

StringGrid::StringGrid(std::unique_ptr<CellTable> own, CellTable *external, QWidget *parent)
    : QTableView(parent), ownTable_(std::move(own)), table_(external ? *external : *ownTable_),
      model_(new CellTableModel(table_, this)), shown_(new VisibleRowsModel(*model_, this))
{
    setModel(shown_);
    setItemDelegate(new CellEditorDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing starts editing at once; a click on the current cell must not arm a
    // delayed edit that would swallow the first key typed.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // By pixels: a column wider than the view can then be read from its start.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int width) { rememberColumnWidth(col, width); });
    // The table's current row moved: it is shown, whatever a search hides.
    connect(model_, &CellTableModel::currentCellChanged, this, [this] {
        shown_->reveal(table_.currentRow());
        followTableCurrent();
    });
    connect(model_, &CellTableModel::headingRowsChanged, this, &StringGrid::applyHeadingRows);
    connect(model_, &CellTableModel::columnsChanged, this, &StringGrid::applyColumnWidths);
    // A reload, or other rows shown: the view starts over.
    connect(shown_, &QAbstractItemModel::modelReset, this, [this] {
        applyHeadingRows();
        applyColumnWidths();
        followTableCurrent();
    });
    connect(shown_, &QAbstractItemModel::rowsInserted, this, &StringGrid::applyHeadingRows);
    connect(shown_, &QAbstractItemModel::rowsRemoved, this, &StringGrid::applyHeadingRows);

    applyHeadingRows();
    applyColumnWidths();
    followTableCurrent();
}

// The model lets go of the table before an own table is freed.
StringGrid::~StringGrid()
{
    setModel(nullptr);
    delete shown_;
    delete model_;
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= table_.colCount())
        throwGridIndexOutOfRange();
    rememberColumnWidth(col, width);
    applyColumnWidths();
}

int StringGrid::colWidth(int col) const
{
    return col >= 0 && col < static_cast<int>(colWidths_.size()) ? colWidths_[static_cast<std::size_t>(col)]
                                                                 : kDefaultColWidth;
}

void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(std::max(1, height));
}

int StringGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void StringGrid::scrollTo(const QModelIndex &wanted, ScrollHint hint)
{
    // A column that takes no typing is never scrolled to: the row's first column stays in view.
    const QModelIndex index =
        wanted.isValid() && !takesTyping(wanted.column()) ? wanted.siblingAtColumn(0) : wanted;
    const int before = horizontalScrollBar()->value();
    const int left = columnViewportPosition(index.column());
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || columnWidth(index.column()) <= viewport()->width())
        return;
    // Left edge already in view: stay; otherwise put it at the view's left.
    const bool leftInView = left >= 0 && left < viewport()->width();
    horizontalScrollBar()->setValue(leftInView ? before : before + left);
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    // The user picked a cell: the table runs its select action and moves.
    table_.selectCell(current.column(), shown_->tableRow(current.row()));
}

// Tab and Shift+Tab in an editor leave the grid, as they do from the grid itself,
// where the next cell would be one that takes no typing.
void StringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && typedColumns_ < table_.colCount()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void StringGrid::followTableCurrent()
{
    // A current row the search hides is no row of the view.
    const QModelIndex cell = shown_->index(shown_->shownRow(table_.currentRow()), table_.currentCol());
    if (!cell.isValid() || cell == currentIndex())
        return;
    syncing_ = true;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void StringGrid::applyHeadingRows()
{
    const int fixed = table_.fixedRows();
    // Column labels alone draw no strip: the model still names the columns for
    // assistive technology, and the rows start at the grid's top.
    horizontalHeader()->setVisible(fixed > 0);
    // The heading row is drawn by the header; only the first rows can be headings.
    for (int row = 0; row < std::min(table_.rowCount(), 2); ++row)
        setRowHidden(row, row < fixed);
}

void StringGrid::applyColumnWidths()
{
    for (int col = 0; col < table_.colCount(); ++col)
        horizontalHeader()->resizeSection(col, colWidth(col));
}

void StringGrid::setColumnLabels(const QStringList &labels)
{
    model_->setColumnLabels(labels);
    applyHeadingRows();
}

void StringGrid::rememberColumnWidth(int col, int width)
{
    if (col < 0)
        return;
    if (col >= static_cast<int>(colWidths_.size()))
        colWidths_.resize(static_cast<std::size_t>(col) + 1, kDefaultColWidth);
    colWidths_[static_cast<std::size_t>(col)] = width;
}

} // namespace calend
