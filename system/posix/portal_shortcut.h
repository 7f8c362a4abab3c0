// Ctrl+Alt+C on Wayland, where no client may read keys meant for another: the desktop
// portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts over D-Bus), on
// the desktops that offer them. The desktop may ask the user first, and the user may
// choose another key there.
#pragma once

#include "system/global_shortcut.h"

#include <QDBusObjectPath>
#include <QVariantMap>

namespace calend {

class PortalShortcut : public GlobalShortcut
{
    Q_OBJECT

public:
    using GlobalShortcut::GlobalShortcut;

    void enable() override;

private slots:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void shortcutActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                           const QVariantMap &options);

private:
    // The object a request's answer comes from, known before the request is sent
    // so that no answer is missed.
    QString requestPath(const QString &token) const;
    // Calls `method` on the portal; an error reply (no portal, no such interface)
    // makes the key unavailable.
    void callPortal(const QString &method, const QVariantList &arguments);

    QString session_;
};

} // namespace calend
