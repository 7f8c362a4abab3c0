#include "system/global_shortcut.h"

#include "x11_key_grab.h"
#ifdef CALEND_HAVE_QTDBUS
#include "portal_shortcut.h"
#endif

#include <QGuiApplication>

namespace calend {

namespace {

// Where the key cannot work: says so once, when asked for it.
class NoGlobalShortcut : public GlobalShortcut
{
public:
    explicit NoGlobalShortcut(QString reason) : reason_(std::move(reason)) {}
    void enable() override { emit unavailable(reason_); }

private:
    QString reason_;
};

bool waylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace

// In a Wayland session only the compositor sees every key, even for a program shown
// through Xwayland (a grab there works only while an Xwayland window has the
// keyboard): the portal is the one way. On X11 the program grabs the key itself.
std::shared_ptr<GlobalShortcut> desktopGlobalShortcut()
{
    if (waylandSession()) {
#ifdef CALEND_HAVE_QTDBUS
        return std::make_shared<PortalShortcut>();
#else
        return std::make_shared<NoGlobalShortcut>(
            QStringLiteral("o ambiente gráfico não oferece atalhos globais"));
#endif
    }
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return std::make_shared<X11KeyGrab>(x11->connection());
    return std::make_shared<NoGlobalShortcut>(
        QStringLiteral("o sistema de janelas não oferece atalhos globais"));
}

} // namespace calend
