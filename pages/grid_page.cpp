/*
 * Shows one table document as a grid and sends the row operations and cell edits through a single
 * history object. Button clicks, grid keys and typed text all end in the same history calls, which
 * is why undo covers each of these ways to change a row. The history is cleared when the document
 * is about to be replaced or has been saved. The constructor adds three buttons but no layout: a
 * derived class adds its own buttons after them and arranges the bar, the find field and the grid.
 */
#include "grid_page.h"

#include "find_field.h"
#include "grid_find.h"
#include "grid_keys.h"
#include "table_history.h"
#include "text_font.h"
#include "widgets/grid_model.h"
#include "widgets/string_grid.h"
#include "widgets/tool_button.h"

#include <QFrame>
#include <QToolButton>

namespace calend {

namespace {

constexpr int kButtonTop = 3;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 26;

// "BU_SITE" -> "E_PROCURA_SITE".
QByteArray findFieldName(const char *buttonPrefix)
{
    // Drops the two characters "BU" and keeps the underscore, so a prefix has to start with
    // exactly those two before its "_".
    return "E_PROCURA" + QByteArray(buttonPrefix).mid(2);
}

} // namespace

// Members are initialised in the order the class declares them. GRID still reads the table through
// the parameter, then document_ takes the document over, and history_ reads it through document_.
// Declaring document_ above GRID would leave GRID dereferencing an empty pointer.
GridPage::GridPage(const char *name, std::unique_ptr<TableDocument> document, const char *panel,
                   const char *buttonPrefix, std::function<void()> open, QWidget *parent)
    : PageWidget(name, parent), Panel(makeButtonBar(this, panel, 33)),
      E_PROCURA(new FindField(this, findFieldName(buttonPrefix).constData())),
      GRID(new StringGrid(document->table(), this)), document_(std::move(document)),
      buttonPrefix_(buttonPrefix), history_(std::make_unique<TableHistory>(document_->table()))
{
    // "BVaixo" is the hint the lists and the annotations have always shown.
    BU_MAIS = barButton("_MAIS", QStringLiteral("Adiciona mais linhas"), Glyph::AddRow);
    BU_SOBE = barButton("_SOBE", QStringLiteral("Move para Cima"), Glyph::MoveUp);
    BU_DESCE = barButton("_DESCE", QStringLiteral("Move para BVaixo"), Glyph::MoveDown);
    const QString inGrid = QStringLiteral("na tabela");
    describeKeys(BU_MAIS, {addKeys()}, inGrid);
    describeKeys(BU_SOBE, {moveUpKeys()}, inGrid);
    describeKeys(BU_DESCE, {moveDownKeys()}, inGrid);
    onClick(BU_MAIS, [this] { addRow(); });
    onClick(BU_SOBE, [this] { moveUp(); });
    onClick(BU_DESCE, [this] { moveDown(); });
    setMainControl(GRID);

    showDocument(*document_);
    document_->showIn(GRID->cellModel());
    history_->setAfterStep([this] { rowsChanged(); });
    connect(document_.get(), &TableDocument::leavingRow, this, [this] { history_->seal(); });
    connect(document_.get(), &StoredDocument::aboutToReplace, this, [this] { history_->clear(); });
    connect(document_.get(), &StoredDocument::saved, this, [this] { history_->clear(); });
    GRID->cellModel()->setEditHandler(
        [this](int col, int row, std::string_view text) { history_->editCell(col, row, text); });
    connect(GRID, &StringGrid::editorOpened, this, [this] { history_->seal(); });
    followEditsOf(GRID->cellModel());
    // An empty action stays empty instead of becoming a wrapper that throws when run, so a page
    // without `open` hands on an empty function.
    const auto guarded = [this](std::function<void()> action) -> std::function<void()> {
        if (!action)
            return {};
        return [this, action = std::move(action)] {
            guard(action);
        };
    };
    std::function<void()> openGuarded = guarded(std::move(open));
    new GridFind(*E_PROCURA, *GRID, *document_, openGuarded); // the field's own
    // Fills GridActions by position. The seven functions share one type, so two swapped entries
    // would compile and give keys the wrong action.
    installGridKeys(GRID, {openGuarded, guarded([this] { addRow(); }), guarded([this] { moveUp(); }),
                           guarded([this] { moveDown(); }), guarded([this] { deleteRow(); }),
                           guarded([this] { undo(); }), guarded([this] { redo(); })});
    connect(GRID, &StringGrid::unencodableTyped, document_.get(), &StoredDocument::rememberUnstorable);
}

// The grid's model follows the document's table: it goes first.
GridPage::~GridPage()
{
    // Left to Qt, GRID would be deleted by the base class destructor, after document_ and history_
    // are gone. Deleting it here also takes it off its parent, so it is not deleted twice.
    document_->showIn(nullptr);
    delete GRID;
}

// Buttons stand edge to edge in the order of the calls: the constructor's three start at 8, 40 and
// 72, so a derived class's first one starts at 104.
QToolButton *GridPage::barButton(const char *suffix, const QString &hint, Glyph glyph)
{
    const QByteArray name = QByteArray(buttonPrefix_) + suffix;
    QToolButton *button = makeToolButton(Panel, name.constData(), hint, glyphIcon(glyph),
                                         QRect(nextButtonLeft_, kButtonTop, kButtonWidth, kButtonHeight));
    nextButtonLeft_ += kButtonWidth;
    return button;
}

QToolButton *GridPage::saveButton()
{
    QToolButton *button = barButton("_SALVA", QStringLiteral("Salva a tabela"), Glyph::Save);
    showKeysInHint(button, saveKeys());
    describeKeys(button, {saveKeys()});
    onClick(button, [this] { save(); });
    return button;
}

void GridPage::chainTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *next : controls) {
        // A null is stepped over without breaking the chain: A, null, B links A to B. The sites
        // list passes one for its absent browse button.
        if (next == nullptr)
            continue;
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

void GridPage::setTextFont(int points, const QString &family)
{
    // The qualified name is needed: within the class the plain one finds only this two-argument
    // member.
    calend::setTextFont(*GRID, points, family);
    GRID->setDefaultRowHeight(points + 10);
}

void GridPage::addRow()
{
    history_->appendRow();
}

void GridPage::deleteRow()
{
    if (!document_->isEntryRow(currentRow()))
        return;
    history_->removeRow(currentRow());
    // The row that took its place, or the emptied one, is the current one now.
    rowsChanged();
}

void GridPage::undo()
{
    history_->undo();
}

void GridPage::redo()
{
    history_->redo();
}

void GridPage::moveUp()
{
    // Both the row and its neighbour must be entry rows, so the first entry never trades places
    // with the heading.
    const int row = currentRow();
    if (document_->isEntryRow(row) && document_->isEntryRow(row - 1))
        setCurrentRow(history_->moveRow(row, -1));
}

void GridPage::moveDown()
{
    const int row = currentRow();
    if (document_->isEntryRow(row) && document_->isEntryRow(row + 1))
        setCurrentRow(history_->moveRow(row, +1));
}

} // namespace calend
