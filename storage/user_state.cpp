#include "user_state.h"

#include <cstdio>
#include <cstdlib>

namespace calend {

std::filesystem::path userStateFolder()
{
#ifdef _WIN32
    if (const char *local = std::getenv("LOCALAPPDATA"); local && *local)
        return std::filesystem::path(local);
#else
    if (const char *state = std::getenv("XDG_STATE_HOME");
        state && std::filesystem::path(state).is_absolute())
        return std::filesystem::path(state);
    if (const char *home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "state";
#endif
    return {};
}

std::string hexKey(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace calend
