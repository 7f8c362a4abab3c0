// The user's state folder on POSIX systems.
#include "user_state.h"

#include <cstdlib>

namespace calend {

// Tries two environment variables in order; an unset, empty or relative value fails the
// absolute-path test and passes the choice on, finally to an empty path.
std::filesystem::path environmentStateFolder()
{
    if (const char *state = std::getenv("XDG_STATE_HOME");
        state && std::filesystem::path(state).is_absolute())
        return std::filesystem::path(state);
    if (const char *home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "state";
    return {};
}

} // namespace calend
