#include "user_state.h"

#include <cstdio>

namespace calend {

// userStateFolder is the platform's: user_state_posix.cpp, user_state_win.cpp.

std::string hexKey(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace calend
