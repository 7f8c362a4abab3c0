// On Windows the data stays beside the executable, wherever it is.
#include "data_folder_choice.h"

namespace calend {

std::filesystem::path userDataFolder()
{
    return {};
}

} // namespace calend
