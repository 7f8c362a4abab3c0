// The settings store: the 6 x 6 settings table and the data folder. It reads the
// settings file and hands each setting to the window in the order they are
// applied, and writes what the window holds back: the storage half of the
// window's LER_SISTEMA and GRA_SISTEMA.
#pragma once

#include "cell_table.h"
#include "data_folder.h"
#include "settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace calend {

// What reading the settings applies, one step at a time, in two parts: the
// options the parameters page shows, and the window's own page, place and state.
// A step that fails ends the reading there: what was applied before stays applied.
class OptionsTarget
{
public:
    virtual ~OptionsTarget() = default;
    virtual void showDataFolder(const std::string &folderUtf8) = 0;
    virtual void setAutorun(bool checked) = 0;
    virtual void setMinimize(bool checked) = 0;
    virtual void setCalendarFontSize(int points) = 0;
    // The text font fields as stored; then applyTextFont corrects the size (a size
    // below 4 becomes "8", one above 18 "12"), fills an empty name with the default,
    // and gives the font to the notes, the lists and the annotations, with row
    // heights of the size plus 10.
    virtual void setTextFontFields(const std::string &size, const std::string &name) = 0;
    virtual void applyTextFont() = 0;
};

class WindowTarget
{
public:
    virtual ~WindowTarget() = default;
    virtual void setActivePage(Page page) = 0;
    // Top, left, width, height, in that order.
    virtual void setWindowGeometry(const StoredGeometry &geometry) = 0;
    // Leaves the designed minimized state (the start-minimized option is off).
    virtual void setNormalState() = 0;
};

class SettingsStore
{
public:
    SettingsStore();

    CellTable &table() { return table_; }
    const CellTable &table() const { return table_; }
    const DataFolder &folder() const { return folder_; }

    // Fixes and creates the data folder, loads the settings file when there is
    // one, and applies every setting to the targets. Throws on the first failure; a
    // failure of the file or its settings names the file ("Erro ao ler "<path>". <cause>").
    void read(const std::string &executableFolder, OptionsTarget &options, WindowTarget &window);

    // Writes the window's state into the owned cells and saves the file.
    // Throws Error; the cells keep the new values. A file that did not load whole,
    // held more than the table's cells or had a setting that failed is kept first,
    // once (keepBackup): returns that backup's path when one was made.
    std::optional<std::filesystem::path> write(const SettingsSnapshot &snapshot);

    // What read found of saves in place that were interrupted, for the user.
    const std::vector<InterruptedSave> &interruptedSaves() const { return interruptedSaves_; }

    // The top and left the last write wrote.
    int savedTop() const { return savedTop_; }
    int savedLeft() const { return savedLeft_; }

private:
    void applySettings(const std::filesystem::path &file, OptionsTarget &options, WindowTarget &window);

    CellTable table_;
    DataFolder folder_;
    std::vector<InterruptedSave> interruptedSaves_;
    int savedTop_ = 0;
    int savedLeft_ = 0;
    // The file as it is must be kept before the next save replaces it.
    bool backupAtSave_ = false;
};

} // namespace calend
