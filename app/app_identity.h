// How the desktop knows the program: its names and its icon.
#pragma once

namespace calend {

// The menu entry's file name without ".desktop", also the software centres'
// component id and, on Wayland, the window's application id.
inline constexpr const char *kDesktopFileId = "br.com.quorvan.calendario";

// Application name "P_CALENDARIO", the menu entry and the window icon. No display
// name: the X11 and Wayland platforms would append it to every window's caption.
// The taskbar takes "Calendário QUORVAN" from the menu entry, and the error boxes
// set that title themselves.
void setApplicationIdentity();

} // namespace calend
