// The two launch lists (web sites; programs, documents and data files) are one
// page class used twice: a two-column grid with a heading row, saved to its own
// table file, whose current row's target opens through the desktop.
#pragma once

#include "page_widget.h"
#include "storage/cell_table.h"
#include "storage/data_folder.h"
#include "storage/stored_file.h"

#include <cstdint>
#include <memory>

class QFrame;
class QToolButton;

namespace calend {

class FileOpenDialog;
class StringGrid;
class TableHistory;

class LinkListPage : public PageWidget
{
    Q_OBJECT

public:
    ~LinkListPage() override;

    enum class Kind
    {
        Sites,
        Exec
    };

    // `dialog` is the exec list's file-open dialog (unused by the sites list).
    LinkListPage(Kind kind, const DataFolder &folder, FileOpenDialog *dialog, QWidget *parent = nullptr);

    // Cut to the heading row and one entry, reload the file, write the headings,
    // then ask for the settings save.
    void showAction() override;
    bool save() override;
    bool hasOwnSave() const override { return true; }
    void discardEdits() override;
    void followFileOnDisk() override;
    QString title() const override;
    // The list in its file's form (its cells hold only what the file can).
    void restoreUnsavedText(const QString &text) override;
    void setTextFont(int points, const QString &family) override;
    // Column widths 180 and 900 and the first entry as current row.
    void finishCreation() override;

    void addRow();
    void moveUp();
    void moveDown();
    // Deletes the current entry; the only entry is emptied instead (the list always
    // shows its heading row and one entry).
    void deleteRow();
    // Back and forth through the edits since the list was loaded or saved.
    void undo();
    void redo();
    // Asks the window to open the current row's target (row 1 when none is chosen).
    void open();
    // Fills the current row's target with a file picked in the dialog.
    void browse();

    // The current row; a selection on the system page also sets the sites list's.
    std::int32_t currentRow() const { return LINHA; }
    void setCurrentRow(std::int32_t row) { LINHA = row; }

protected:
    std::string contentsToStore() const override;
    std::function<Unsaved()> takeUnsaved() const override;
    std::uint64_t contentsRevision() const override;
    std::string freshContents() const override;

private:
    bool isEntryRow(int row) const;
    void reload();
    static void writeHeadings(CellTable &table);

    QFrame *Panel;
    QToolButton *BU_MAIS;
    QToolButton *BU_SOBE;
    QToolButton *BU_DESCE;
    QToolButton *BU_PESQ = nullptr; // the exec list only
    QToolButton *BU_SALVA;
    QToolButton *BU_ABRE;
    StringGrid *GRID;
    // LINHA_SITE or LINHA_EXEC: follows the grid's selection.
    std::int32_t LINHA = 0;
    FileOpenDialog *dialog_;
    StoredFile file_;
    std::unique_ptr<TableHistory> history_;
};

// The dialog's presets for a target: the file name and the folder it is in.
struct BrowsePreset
{
    QString fileName;
    QString folder;
};
BrowsePreset browsePreset(const QString &target);

} // namespace calend
