// The annotations page: titled multi-line notes, one per grid row. A table file
// holds one line per row, so each text lives in its cell in a one-line form.
#pragma once

#include "page_widget.h"
#include "storage/stored_file.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QFrame;
class QPlainTextEdit;
class QToolButton;

namespace calend {

class DataFolder;
class StringGrid;
class TableHistory;

class AnnotationsPage : public PageWidget
{
    Q_OBJECT

public:
    AnnotationsPage(const DataFolder &folder, QWidget *parent = nullptr);
    ~AnnotationsPage() override;

    // Cut to two rows, reload the file, widen the columns, show the current text.
    // Unlike the lists, it does not save the settings.
    void showAction() override;
    bool save() override;
    bool hasOwnSave() const override { return true; }
    void discardEdits() override;
    void followFileOnDisk() override;
    QString title() const override;
    // The table in its file's form, then the current annotation as the memo shows
    // it (the only text that can hold characters the file cannot).
    void restoreUnsavedText(const QString &text) override;
    void setTextFont(int points, const QString &family) override;

    void addRow();
    void moveUp();
    void moveDown();
    // Deletes the current annotation; the only one left is emptied instead.
    void deleteRow();
    // Back and forth through the edits (grid and text) since the file was loaded or saved.
    void undo();
    void redo();

    // Always the grid's current row: the memo shows and writes into this row.
    std::int32_t currentRow() const { return LINHA_ANOTA; }

protected:
    std::string contentsToStore() const override;
    std::function<Unsaved()> takeUnsaved() const override;
    std::uint64_t contentsRevision() const override;
    std::string freshContents() const override;
    QString readBackChange() const override;

private:
    void GRID_ANOTASelectCell(int row);
    void M_ANOTAChange();
    void showCurrentText();

    QFrame *Panel6;
    QToolButton *BU_ANOTA_MAIS;
    QToolButton *BU_ANOTA_SOBE;
    QToolButton *BU_ANOTA_DESCE;
    QToolButton *BU_ANOTA_SALVA;
    StringGrid *GRID_ANOTA;
    QPlainTextEdit *M_ANOTA;
    std::int32_t LINHA_ANOTA = 0;
    StoredFile file_;
    std::unique_ptr<TableHistory> history_;
    // Texts typed with "||" in them since the last load or save (as stored): the
    // file reads every "||" back as a line break.
    std::set<std::string> typedBars_;
};

} // namespace calend
