// Whether the desktop's taskbar holds the focus: on Windows a click on a tray icon
// gives the taskbar the focus before the icon's program hears of the click, so the
// window that was in front has already lost it. X11 panels take no focus.
#pragma once

namespace calend {

// The foreground window now is the taskbar, its notification area or the overflow
// of its icons.
bool taskbarHasTheFocus();

} // namespace calend
