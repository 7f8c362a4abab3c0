/*
 * Turns the show command given by the launching process, such as a shortcut's maximized setting,
 * into a startup request.
 */
#include "system/startup_show.h"

#include <windows.h>

namespace calend {

StartupShowRequest startupShowRequest()
{
    STARTUPINFOW info{};
    info.cb = sizeof(info);
    GetStartupInfoW(&info);
    // Without this flag wShowWindow carries no meaning, so it goes unread.
    if ((info.dwFlags & STARTF_USESHOWWINDOW) == 0)
        return StartupShowRequest::None;
    switch (info.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return StartupShowRequest::Maximized;
    case SW_SHOWMINNOACTIVE:
        return StartupShowRequest::MinimizedWithoutActivation;
    default: // a plain minimize (SW_SHOWMINIMIZED) included: the settings decide
        return StartupShowRequest::None;
    }
}

} // namespace calend
