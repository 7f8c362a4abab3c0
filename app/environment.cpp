/*
 * Fills the window's set of outside services with the real desktop's, and passes the chosen state
 * folder on to the storage code. Members left unset here keep their defaults from the struct, such
 * as empty lock folders and a two-second pause before unsaved text is copied.
 */
#include "environment.h"

#include "error_box.h"
#include "storage/data_folder_choice.h"
#include "pages/parameters_page.h"
#include "storage/user_state.h"
#include "system/autostart_entry.h"
#include "system/global_shortcut.h"
#include "system/shell_open.h"
#include "system/taskbar_focus.h"
#include "widgets/file_open_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace calend {

Environment Environment::desktop()
{
    Environment env;
    // Qt works this path out from the running application object, which must exist before this
    // call.
    env.executableFolder =
        QString::fromStdString(dataFolderParentFor(QCoreApplication::applicationDirPath().toStdString()));
    env.executablePath = QCoreApplication::applicationFilePath();
    env.showError = [](QWidget *parent, const QString &message) {
        showErrorBox(parent, message);
    };
    env.ask = askQuestion;
    env.shell = std::make_shared<DesktopShellOpener>();
    env.fileDialog = makeQtFileOpenDialog();
    env.today = [] {
        return QDate::currentDate();
    };
    // Reads executablePath, so it has to come after that is set.
    env.autostart = sessionAutostart(kAutorunEntryName, QFileInfo(env.executablePath).filesystemFilePath());
    env.globalShortcut = desktopGlobalShortcut();
    env.taskbarHasTheFocus = calend::taskbarHasTheFocus;
    return env;
}

void useStateFolderOf(const Environment &environment)
{
    useUserStateFolder(std::filesystem::path(environment.stateFolder.toStdU16String()));
}

} // namespace calend
