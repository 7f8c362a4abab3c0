// The folder "CALEND" beside the executable and the five files it holds: the one
// place that knows their names and builds their paths.
#pragma once

#include "interrupted_saves.h"

#include <filesystem>
#include <string>
#include <vector>

namespace calend {

enum class DataFile
{
    Settings,
    Sites,
    Exec,
    Annotations,
    Notes
};

// "CALENDARIO_SISTEMA.TXT", "CALENDARIO_SITES.TXT", ...
const char *dataFileName(DataFile file);

class DataFolder
{
public:
    // Fixes the folder: the executable's folder (with or without a trailing
    // separator) + "CALEND" + the native separator.
    void setExecutableFolder(const std::string &executableFolder);

    // The folder as shown to the user (UTF-8), ending in a separator; empty until fixed.
    const std::string &text() const { return text_; }
    std::filesystem::path path(DataFile file) const;

    // Creates the folder (one level) when it is missing; a failure is ignored.
    void create() const;
    // Removes what an interrupted save of any of the five files left behind.
    void removeStaleTemporaryFiles() const;
    // Puts back the old contents an interrupted save in place of any of the five
    // files kept (see interrupted_saves.h); returns what it found, for the user.
    std::vector<InterruptedSave> recoverInterruptedSaves() const;

private:
    std::string text_;
};

} // namespace calend
