#include "settings_store.h"

#include "safe_file.h"
#include "table_file.h"

namespace calend {

SettingsStore::SettingsStore() : table_(kSettingsSize, kSettingsSize, 0) {}

void SettingsStore::LER_SISTEMA(const std::string &executableFolder, OptionsTarget &options,
                                WindowTarget &window)
{
    folder_.setExecutableFolder(executableFolder);
    options.showDataFolder(folder_.text());
    folder_.create();
    folder_.removeStaleTemporaryFiles();
    // Before any file is read: a file an interrupted save cut short gets its old contents back.
    interruptedSaves_ = folder_.recoverInterruptedSaves();

    // A folder in the file's place counts as no file.
    const std::filesystem::path file = folder_.path(DataFile::Settings);
    if (isRegularFile(file))
        LER_TABELA(table_, file);
    table_.setColCount(kSettingsSize);
    table_.setRowCount(kSettingsSize);

    const StoredGeometry geometry = readGeometry(table_);
    options.setAutorun(readAutorun(table_));
    const bool minimize = readMinimize(table_);
    options.setMinimize(minimize);
    window.setActivePage(readPage(table_));
    options.setCalendarFontSize(readCalendarFontSize(table_));
    options.setTextFontFields(textFontSizeCell(table_), textFontNameCell(table_));
    options.applyTextFont();
    window.setWindowGeometry(geometry);
    if (!minimize)
        window.setNormalState();
}

void SettingsStore::GRA_SISTEMA(const SettingsSnapshot &snapshot)
{
    storeSettings(table_, snapshot);
    savedTop_ = snapshot.top;
    savedLeft_ = snapshot.left;
    GRA_TABELA(table_, folder_.path(DataFile::Settings));
}

} // namespace calend
