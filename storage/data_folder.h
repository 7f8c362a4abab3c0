// The folder "CALEND" beside the executable and the files it holds: the settings
// file and the data file of each page that has one (storage/pages.h names them).
#pragma once

#include "interrupted_saves.h"
#include "pages.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calend {

// The names of every file the folder holds: "CALENDARIO_SISTEMA.TXT", then the
// pages' files in page order.
std::vector<std::string_view> dataFileNames();

class DataFolder
{
public:
    // Fixes the folder: the executable's folder (with or without a trailing
    // separator) + "CALEND" + the native separator.
    void setExecutableFolder(const std::string &executableFolder);

    // The folder as shown to the user (UTF-8), ending in a separator; empty until fixed.
    const std::string &text() const { return text_; }
    std::filesystem::path settingsPath() const;
    // The file `page` shows; a page without a file has none.
    std::filesystem::path path(Page page) const;

    // Creates the folder (one level) when it is missing; a failure is ignored.
    void create() const;
    // Removes what an interrupted save of any of its files left behind.
    void removeStaleTemporaryFiles() const;
    // Puts back the old contents an interrupted save in place of any of its files
    // kept (see interrupted_saves.h); returns what it found, for the user.
    std::vector<InterruptedSave> recoverInterruptedSaves() const;

private:
    std::string text_;
};

} // namespace calend
