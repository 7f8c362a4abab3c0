// What the window needs from the outside world, gathered in one place so tests can
// run the real window without modal boxes, real dialogs, the real desktop or the
// real date.
#pragma once

#include "documents/question.h"

#include <chrono>
#include <functional>
#include <memory>
#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace calend {

class FileOpenDialog;
class ShellOpener;

struct Environment
{
    // The folder whose "CALEND" subfolder holds the data files: the executable's own,
    // or the user's data folder where that one cannot take it (data_folder_choice.h).
    QString executableFolder;
    // The running executable's full path (the start-with-the-session entry).
    QString executablePath;
    // Shows an error message (the program's error box).
    std::function<void(QWidget *parent, const QString &message)> showError;
    Ask ask;
    std::shared_ptr<ShellOpener> shell;
    std::shared_ptr<FileOpenDialog> fileDialog;
    std::function<QDate()> today;
    // How long typing pauses before a page's unsaved text is copied aside.
    std::chrono::milliseconds unsavedCopyAfter{2000};

    // The real desktop: the data folder's place, the error box, the desktop's
    // handlers, the Qt file dialog and the system clock.
    static Environment desktop();
};

} // namespace calend
