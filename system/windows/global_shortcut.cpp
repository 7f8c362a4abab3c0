#include "system/global_shortcut.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>

namespace calend {

namespace {

// A hot key of this thread: Windows posts WM_HOTKEY to the thread's queue, read by
// Qt's event loop, whichever window has the keyboard; the message also lets the
// program bring its window to the foreground.
class WindowsHotKey : public GlobalShortcut, private QAbstractNativeEventFilter
{
public:
    ~WindowsHotKey() override
    {
        if (registered_) {
            UnregisterHotKey(nullptr, kId);
            if (QCoreApplication *application = QCoreApplication::instance())
                application->removeNativeEventFilter(this);
        }
    }

    void enable() override
    {
        // Held down, the key is one press, not many.
        registered_ = RegisterHotKey(nullptr, kId, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'C') != 0;
        if (!registered_) {
            emit unavailable(QStringLiteral("outro programa já usa essa tecla"));
            return;
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

private:
    static constexpr int kId = 0x4341; // "CA"; any id from 0 to 0xBFFF of this program's own

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != static_cast<WPARAM>(kId))
            return false;
        // Queued: the window is not moved about from inside the platform's event handling.
        QMetaObject::invokeMethod(
            this, [this] { emit activated(QByteArray()); }, Qt::QueuedConnection);
        return true;
    }

    bool registered_ = false;
};

} // namespace

std::shared_ptr<GlobalShortcut> desktopGlobalShortcut()
{
    return std::make_shared<WindowsHotKey>();
}

} // namespace calend
