/*
 * Steers Qt's choice of window system through an environment variable, with the rule kept apart
 * from reading and writing the environment.
 */
#include "platform_choice.h"

#include <QtGlobal>

namespace calend {

QByteArray preferredPlatform(const QByteArray &qpaPlatform, const QByteArray &waylandDisplay,
                             const QByteArray &display)
{
    // Without an X display, "xcb" would have nothing to connect to.
    if (qpaPlatform.isEmpty() && !waylandDisplay.isEmpty() && !display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void choosePlatform()
{
    const QByteArray platform =
        preferredPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace calend
