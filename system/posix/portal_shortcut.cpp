/*
 * Asks the desktop portal over D-Bus for a global shortcut and passes its presses on as activated.
 * The work is a chain of asynchronous steps: enable() asks for a session, sessionCreated() keeps
 * its handle and binds the shortcut to it, and shortcutsBound() checks the answer. A portal
 * request answers twice, with a method reply and later with a Response signal, so a step can fail
 * in either place; both end in unavailable. The handle in session_ links the bind call to the
 * presses that shortcutActivated() accepts.
 */
#include "portal_shortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

namespace {

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct PortalShortcutEntry
{
    QString id;
    QVariantMap options;
};

// QtDBus derives the D-Bus signature from what is written here, so the two fields must sit inside
// one structure. The reading operator keeps the same order, and registering the type in enable()
// needs both.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcutEntry &entry)
{
    argument.beginStructure();
    argument << entry.id << entry.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcutEntry &entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.options;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcutEntry)

namespace calend {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionToken = QStringLiteral("calendario");
const QString kCreateToken = QStringLiteral("calendario_sessao");
const QString kBindToken = QStringLiteral("calendario_atalho");
const QString kShortcutId = QStringLiteral("mostrar");

QString notOffered()
{
    return QStringLiteral("o ambiente gráfico não oferece atalhos globais");
}

// Where the session has no bus, libdbus would start one of its own (X11's
// autolaunch): not for a key.
bool sessionBusThere()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
           (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
            QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
}

} // namespace

QString PortalShortcut::requestPath(const QString &token) const
{
    // The portal builds the same path from the caller's unique bus name. For ":1.42", mid(1) drops
    // the colon and the dot becomes an underscore, so the token "calendario_atalho" gives
    // /org/freedesktop/portal/desktop/request/1_42/calendario_atalho.
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token);
}

void PortalShortcut::enable()
{
    // The order matters: sessionBus() is what opens the connection, and || leaves it uncalled
    // where no bus was found.
    if (!sessionBusThere() || !QDBusConnection::sessionBus().isConnected()) {
        emit unavailable(notOffered());
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    bus.connect(kService, requestPath(kCreateToken), kRequestInterface, QStringLiteral("Response"), this,
                SLOT(sessionCreated(uint, QVariantMap)));
    callPortal(QStringLiteral("CreateSession"),
               {QVariantMap{{QStringLiteral("handle_token"), kCreateToken},
                            {QStringLiteral("session_handle_token"), kSessionToken}}});
}

void PortalShortcut::callPortal(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    // A good reply says only that the portal took the request; the outcome comes with the Response
    // signal. As a child of this object, the watcher goes with it if no reply has come by then.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (done->isError())
            emit unavailable(notOffered());
    });
}

void PortalShortcut::sessionCreated(uint response, const QVariantMap &results)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(kService, requestPath(kCreateToken), kRequestInterface, QStringLiteral("Response"), this,
                   SLOT(sessionCreated(uint, QVariantMap)));
    // The handle comes as a string, or from some portals as an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    session_ =
        handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    // Zero is success in a portal Response. A success without a handle is refused too, since the
    // bind call and the check on each press both need it.
    if (response != 0 || session_.isEmpty()) {
        emit unavailable(QStringLiteral("o ambiente gráfico recusou o atalho"));
        return;
    }
    bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus.connect(kService, requestPath(kBindToken), kRequestInterface, QStringLiteral("Response"), this,
                SLOT(shortcutsBound(uint, QVariantMap)));
    const QList<PortalShortcutEntry> shortcuts{
        {kShortcutId,
         {{QStringLiteral("description"), QStringLiteral("Mostrar ou esconder o calendário")},
          {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+c")}}}};
    // fromValue() keeps the handle's type as an object path; sent as a plain string it would not
    // match the method's signature.
    callPortal(QStringLiteral("BindShortcuts"),
               {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
                QVariantMap{{QStringLiteral("handle_token"), kBindToken}}});
}

void PortalShortcut::shortcutsBound(uint response, const QVariantMap &)
{
    QDBusConnection::sessionBus().disconnect(kService, requestPath(kBindToken), kRequestInterface,
                                             QStringLiteral("Response"), this,
                                             SLOT(shortcutsBound(uint, QVariantMap)));
    if (response != 0)
        emit unavailable(QStringLiteral("o ambiente gráfico recusou o atalho"));
}

void PortalShortcut::shortcutActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                       const QVariantMap &options)
{
    // The signal comes from the portal's shared object, not from one of the session's own, so both
    // the session and the id must match. Without an activation_token the emitted array is empty,
    // as it is from X11KeyGrab.
    if (session.path() == session_ && id == kShortcutId)
        emit activated(options.value(QStringLiteral("activation_token")).toString().toUtf8());
}

} // namespace calend
