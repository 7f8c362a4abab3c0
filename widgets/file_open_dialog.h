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

// The dialog of the platform: Windows' own on Windows, elsewhere Qt's. Patterns match
// without regard to case, descriptions alone are shown.
std::shared_ptr<FileOpenDialog> makeQtFileOpenDialog();

// The filters as the dialog takes them ("description (patterns)"). Qt's dialog matches
// letter case as written, so its patterns spell out both cases ("*.[Cc][Ss][Vv]");
// Windows' own matches without regard to case, and knows no such brackets.
QStringList fileDialogNameFilters(const QStringList &filters, bool nativeDialog);

// The detail view's columns as wide as their headings and texts; the name takes the rest.
void fitColumnsToTexts(QFileDialog &dialog);

} // namespace calend
