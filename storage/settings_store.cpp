#include "settings_store.h"

#include "errors.h"
#include "safe_file.h"
#include "table_file.h"

namespace calend {

namespace {

// Windows-1252, as every text of the program's own: "Erro ao ler "<path>". <cause>".
constexpr const char *kSettingsReadFailure = "Erro ao ler ";

} // namespace

SettingsStore::SettingsStore() : table_(kSettingsSize, kSettingsSize, 0) {}

void SettingsStore::read(const std::string &executableFolder, OptionsTarget &options,
                                WindowTarget &window)
{
    folder_.setExecutableFolder(executableFolder);
    options.showDataFolder(folder_.text());
    folder_.create();
    folder_.removeStaleTemporaryFiles();
    // Before any file is read: a file an interrupted save cut short gets its old contents back.
    interruptedSaves_ = folder_.recoverInterruptedSaves();

    // A folder in the file's place counts as no file.
    const std::filesystem::path file = folder_.settingsPath();
    // Until the file is read whole and every setting applied, its next save keeps it first.
    backupAtSave_ = isRegularFile(file);
    try {
        applySettings(file, options, window);
    } catch (const Error &error) {
        throw Error(kSettingsReadFailure, file, error);
    }
}

void SettingsStore::applySettings(const std::filesystem::path &file, OptionsTarget &options,
                                  WindowTarget &window)
{
    bool whole = true;
    if (backupAtSave_) {
        const LoadReport report = LER_TABELA(table_, file);
        // Cells beyond the table's size are dropped here, and with them from the file.
        whole = report.whole() && table_.colCount() <= kSettingsSize && table_.rowCount() <= kSettingsSize;
    }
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
    backupAtSave_ = backupAtSave_ && !whole;
}

std::optional<std::filesystem::path> SettingsStore::write(const SettingsSnapshot &snapshot)
{
    storeSettings(table_, snapshot);
    savedTop_ = snapshot.top;
    savedLeft_ = snapshot.left;
    const std::filesystem::path file = folder_.settingsPath();
    std::optional<std::filesystem::path> backup;
    if (backupAtSave_)
        backup = keepBackup(file);
    GRA_TABELA(table_, file);
    backupAtSave_ = false;
    return backup;
}

} // namespace calend
