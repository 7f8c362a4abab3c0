// The two launch lists (web sites; programs, documents and data files) work the
// same way: a two-column grid with a heading row, saved to its own table file,
// whose current row's target opens through the desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <QString>

namespace calend {

class FileOpenDialog;
class ShellOpener;
class StringGrid;
class TF_CALENDARIO;

enum class LinkListKind
{
    Sites,
    Exec
};

class LinkList
{
public:
    // `currentRow` is the window's field that follows the grid's selection.
    LinkList(TF_CALENDARIO &window, StringGrid &grid, std::int32_t &currentRow, const char *fileName);

    // Cut to the heading row and one entry, reload the file, write the headings.
    void show();
    void addRow();
    void moveUp();
    void moveDown();
    void save();
    // Opens the current row's target (row 1 when none is chosen).
    void open(ShellOpener &shell);
    // Fills the current row's target with a file picked in the dialog.
    void browse(FileOpenDialog &dialog);

private:
    bool isEntryRow(int row) const;

    TF_CALENDARIO &window_;
    StringGrid &grid_;
    std::int32_t &row_;
    const char *fileName_;
};

std::unique_ptr<LinkList> buildLinkListPage(TF_CALENDARIO &window, LinkListKind kind);

// The dialog's presets for a target: the file name and the folder it is in.
struct BrowsePreset
{
    QString fileName;
    QString folder;
};
BrowsePreset browsePreset(const QString &target);

} // namespace calend
