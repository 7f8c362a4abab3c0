// The user's state folder on Windows.
#include "user_state.h"

#include <string>
#include <windows.h>

namespace calend {

std::filesystem::path environmentStateFolder()
{
    // Read wide: a profile path outside the ANSI code page ("C:\Users\Ольга") has no
    // narrow form, and the C library's copy of the environment misses later changes.
    std::wstring local(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(L"LOCALAPPDATA", local.data(), static_cast<DWORD>(local.size()));
        if (length == 0)
            return {};
        if (length < local.size()) {
            local.resize(length);
            return std::filesystem::path(local);
        }
        local.resize(length); // the size needed, its terminating zero included
    }
}

} // namespace calend
