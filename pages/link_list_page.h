// The two launch lists (web sites; programs, documents and data files) are one
// page class used twice: a two-column grid with a heading row, saved to its own
// table file, whose current row's target opens through the desktop.
#pragma once

#include "grid_page.h"
#include "storage/data_folder.h"

class QMimeData;
class QToolButton;

namespace calend {

class FileOpenDialog;

class LinkListPage : public GridPage
{
    Q_OBJECT

public:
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
    QString title() const override;
    // Column widths 180 and 900 and the first entry as current row.
    void finishCreation() override;

    // Asks the window to open the current row's target (row 1 when none is chosen).
    void open();
    // Fills the current row's target with a file picked in the dialog.
    void browse();

private:
    // Dropped files (the exec list) or links (the sites list) become rows after the
    // current one, all taken out again by one undo.
    void takeDrop(const QMimeData &data);

    Kind kind_;
    QToolButton *BU_PESQ = nullptr; // the exec list only
    QToolButton *BU_SALVA;
    QToolButton *BU_ABRE;
    FileOpenDialog *dialog_;
};

// The dialog's presets for a target: the file name and the folder it is in.
struct BrowsePreset
{
    QString fileName;
    QString folder;
};
BrowsePreset browsePreset(const QString &target);

} // namespace calend
