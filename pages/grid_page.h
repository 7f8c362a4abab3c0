// What the launch lists and the annotations share: a view of a table document as a
// grid under a bar of buttons, with the grid's keys, an undo history, and the row
// operations (add, move up and down, delete, undo, redo).
#pragma once

#include "documents/table_document.h"
#include "page_widget.h"
#include "widgets/glyphs.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class QFrame;
class QToolButton;

namespace calend {

class FindField;
class StringGrid;
class TableHistory;

class GridPage : public PageWidget
{
    Q_OBJECT

public:
    ~GridPage() override;

    bool hasOwnSave() const override { return true; }
    TableDocument *document() const override { return document_.get(); }
    void setTextFont(int points, const QString &family) override;

    void addRow();
    void moveUp();
    void moveDown();
    // Deletes the current row; the only one left is emptied instead.
    void deleteRow();
    // Back and forth through the edits since the file was loaded or saved.
    void undo();
    void redo();

    // The current row; a selection on the system page also sets the sites list's.
    std::int32_t currentRow() const { return document_->currentRow(); }
    void setCurrentRow(std::int32_t row) { document_->setCurrentRow(row); }

protected:
    // The page shows `document`. The bar `panel` gets the buttons "<prefix>_MAIS",
    // "_SOBE" and "_DESCE"; `open` is what Return on the grid does (none: nothing).
    GridPage(const char *name, std::unique_ptr<TableDocument> document, const char *panel,
             const char *buttonPrefix, std::function<void()> open, QWidget *parent);

    // The next button of the bar, named "<prefix><suffix>".
    QToolButton *barButton(const char *suffix, const QString &hint, Glyph glyph);
    // The bar's save button ("<prefix>_SALVA").
    QToolButton *saveButton();
    // Tab goes through `controls` in this order (none skipped).
    void chainTabOrder(std::initializer_list<QWidget *> controls);
    // A row operation or an undo changed rows (a page shows more than the grid).
    virtual void rowsChanged() {}

    TableHistory &history() { return *history_; }

    QFrame *Panel;
    QToolButton *BU_MAIS;
    QToolButton *BU_SOBE;
    QToolButton *BU_DESCE;
    // Above the grid, hidden until Ctrl+F ("E_PROCURA_<list>").
    FindField *E_PROCURA;
    StringGrid *GRID;

private:
    std::unique_ptr<TableDocument> document_;
    const char *buttonPrefix_;
    int nextButtonLeft_ = 8;
    std::unique_ptr<TableHistory> history_;
};

} // namespace calend
