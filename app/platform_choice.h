// The window system the program asks Qt for. Under Wayland a window cannot place
// itself, so the strip would lose the place it remembers; through Xwayland it
// keeps it as on X11.
#pragma once

#include <QByteArray>

namespace calend {

// "xcb" when the user has not chosen a platform (QT_QPA_PLATFORM unset or empty),
// a Wayland session is running (WAYLAND_DISPLAY set) and an X display is there
// too (DISPLAY set, as Xwayland provides); otherwise empty: Qt's own choice.
QByteArray preferredPlatform(const QByteArray &qpaPlatform, const QByteArray &waylandDisplay,
                             const QByteArray &display);

// Sets QT_QPA_PLATFORM to the preferred platform, if any. Call before the
// QApplication is made. A "-platform" argument still overrides it.
void choosePlatform();

} // namespace calend
