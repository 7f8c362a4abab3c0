// Ctrl+Alt+C on X11: a passive grab of the key on every root window, so the X server
// hands it to this program whichever window has the keyboard.
#pragma once

#include "system/global_shortcut.h"

#include <QAbstractNativeEventFilter>
#include <vector>

struct xcb_connection_t;

namespace calend {

class X11KeyGrab : public GlobalShortcut, private QAbstractNativeEventFilter
{
public:
    // `connection`: Qt's own connection to the X server, whose events this program reads.
    explicit X11KeyGrab(xcb_connection_t *connection);
    ~X11KeyGrab() override;

    void enable() override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void release();

    xcb_connection_t *connection_;
    std::vector<unsigned char> keycodes_; // the keys that give a C
    std::vector<unsigned int> roots_;     // the root windows grabbed
};

} // namespace calend
