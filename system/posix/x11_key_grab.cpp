#include "x11_key_grab.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <QCoreApplication>
#include <xcb/xcb.h>

namespace calend {

namespace {

constexpr xcb_keysym_t kLowerC = 0x63; // XK_c
constexpr xcb_keysym_t kUpperC = 0x43; // XK_C
constexpr std::uint16_t kModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// Caps Lock and Num Lock (Mod2 on every usual keymap) must not stop the key: it is
// grabbed with each of their combinations.
constexpr std::uint16_t kIgnoredLocks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                           XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// What a key press must hold, and no more of: Shift, Ctrl, Alt, Super.
constexpr std::uint16_t kCompared =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); } // NOLINT(cppcoreguidelines-no-malloc)
};

// The keys of the current keymap whose first two levels give a C.
std::vector<unsigned char> keycodesOfC(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeReply> mapping(xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
    std::vector<unsigned char> found;
    if (!mapping)
        return found;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    for (int key = 0; key < count; ++key) {
        for (int level = 0; level < std::min(perKey, 2); ++level) {
            const xcb_keysym_t symbol = symbols[(key * perKey) + level];
            if (symbol == kLowerC || symbol == kUpperC) {
                found.push_back(static_cast<unsigned char>(setup->min_keycode + key));
                break;
            }
        }
    }
    return found;
}

} // namespace

X11KeyGrab::X11KeyGrab(xcb_connection_t *connection) : connection_(connection) {}

X11KeyGrab::~X11KeyGrab()
{
    // At the program's end Qt's connection may be gone already, and the grabs with it.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
        release();
    }
}

void X11KeyGrab::enable()
{
    keycodes_ = keycodesOfC(connection_);
    if (keycodes_.empty()) {
        emit unavailable(QStringLiteral("o teclado não tem a tecla C"));
        return;
    }
    bool taken = false;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem;
         xcb_screen_next(&screen)) {
        const xcb_window_t root = screen.data->root;
        roots_.push_back(root);
        for (const unsigned char key : keycodes_) {
            for (const std::uint16_t locks : kIgnoredLocks) {
                // Another client holding the same grab makes this one fail (BadAccess).
                const std::unique_ptr<xcb_generic_error_t, FreeReply> error(xcb_request_check(
                    connection_, xcb_grab_key_checked(connection_, 0, root, kModifiers | locks, key,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
                taken = taken || (error && locks == 0);
            }
        }
    }
    if (taken) {
        release();
        emit unavailable(QStringLiteral("outro programa já usa essa tecla"));
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void X11KeyGrab::release()
{
    for (const xcb_window_t root : roots_) {
        for (const unsigned char key : keycodes_) {
            for (const std::uint16_t locks : kIgnoredLocks)
                xcb_ungrab_key(connection_, key, root, kModifiers | locks);
        }
    }
    roots_.clear();
    xcb_flush(connection_);
}

// The key press is left to Qt as well: it finds no window of its own for it, but
// takes its time stamp, which the window's activation then carries (a window
// manager refuses the focus to a request older than the user's last action).
bool X11KeyGrab::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    const bool ours = std::find(roots_.begin(), roots_.end(), press->event) != roots_.end() &&
                      std::find(keycodes_.begin(), keycodes_.end(), press->detail) != keycodes_.end() &&
                      (press->state & kCompared) == kModifiers;
    if (ours) {
        // Queued: the window is not moved about from inside the platform's event handling.
        QMetaObject::invokeMethod(
            this, [this] { emit activated(QByteArray()); }, Qt::QueuedConnection);
    }
    return false;
}

} // namespace calend
