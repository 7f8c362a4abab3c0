// The user's data folder on POSIX systems.
#include "data_folder_choice.h"

#include <cstdlib>

namespace calend {

std::filesystem::path userDataFolder()
{
    // An empty or relative value is passed over, not resolved against the working directory, so
    // the folder never depends on where the program was started.
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && std::filesystem::path(data).is_absolute())
        return std::filesystem::path(data);
    if (const char *home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share";
    return {};
}

} // namespace calend
