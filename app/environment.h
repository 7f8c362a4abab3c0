// What the window needs from the outside world, gathered in one place so tests can
// run the real window without modal boxes, real dialogs, the real desktop, the
// user's own state folder or the real date.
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

class AutostartEntry;
class FileOpenDialog;
class GlobalShortcut;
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
    // The start-with-the-session entry the parameters page keeps (none: the page
    // writes none).
    std::shared_ptr<AutostartEntry> autostart;
    // The key that brings the window from anywhere (none: no such key).
    std::shared_ptr<GlobalShortcut> globalShortcut;
    // Whether the desktop's taskbar holds the focus now (system/taskbar_focus.h);
    // none: it never does.
    std::function<bool()> taskbarHasTheFocus;
    // Where the program keeps what belongs to no data file (recovery copies, copies
    // of saves in place); empty: the user's state folder (storage/user_state.h).
    QString stateFolder;
    // Where the single-copy lock and the activation channel go, and where they go when
    // that folder will not do; empty: the user's runtime folder, then "calendario" in
    // the user's cache folder (on Windows the local application data folder).
    QString lockFolder;
    QString fallbackLockFolder;
    // How long typing pauses before a page's unsaved text is copied aside.
    std::chrono::milliseconds unsavedCopyAfter{2000};

    // The real desktop: the data folder's place, the error box, the desktop's
    // handlers, the Qt file dialog, the system clock, the session's autostart entry
    // and the desktop-wide key.
    static Environment desktop();
};

// Makes `environment.stateFolder` the state folder of the whole program (the
// environment's own when it is empty).
void useStateFolderOf(const Environment &environment);

} // namespace calend
