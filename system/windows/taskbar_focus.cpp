#include "system/taskbar_focus.h"

#include <array>
#include <cwchar>
#include <windows.h>

namespace calend {

bool taskbarHasTheFocus()
{
    HWND foreground = GetForegroundWindow();
    if (!foreground)
        return false;
    std::array<wchar_t, 64> name{};
    if (GetClassNameW(foreground, name.data(), static_cast<int>(name.size())) == 0)
        return false;
    // The taskbar (and its notification area), the taskbar of another monitor, the
    // windows of the icons that do not fit on it (Windows 10, Windows 11), and the tray
    // window Wine shows where the X display has no tray of its own.
    for (const wchar_t *taskbar : {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd", L"NotifyIconOverflowWindow",
                                   L"TopLevelWindowForOverflowXamlIsland", L"__winex11_standalone_tray"}) {
        if (std::wcscmp(name.data(), taskbar) == 0)
            return true;
    }
    return false;
}

} // namespace calend
