#include "environment.h"

#include "error_box.h"
#include "storage/data_folder_choice.h"
#include "system/shell_open.h"
#include "widgets/file_open_dialog.h"

#include <QCoreApplication>

namespace calend {

Environment Environment::desktop()
{
    Environment env;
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
    return env;
}

} // namespace calend
