// The file-open dialog, with the state that persists between uses in one run.
// An interface, so tests can script the user's choice.
#pragma once

#include <memory>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace calend {

class FileOpenDialog
{
public:
    virtual ~FileOpenDialog() = default;

    QStringList filters; // "description|pattern;pattern" entries
    int filterIndex = 1; // 1-based, as the list shows them
    QString fileName;    // preset name; the chosen full path after a confirmed choice
    QString initialDir;

    // Shows the dialog; true when the user confirmed a file (now in fileName).
    virtual bool execute(QWidget *parent) = 0;
};

// Qt's own dialog: patterns match without regard to case, descriptions alone are shown.
std::shared_ptr<FileOpenDialog> makeQtFileOpenDialog();

// The detail view's columns as wide as their headings and texts; the name takes the rest.
void fitColumnsToTexts(QFileDialog &dialog);

} // namespace calend
