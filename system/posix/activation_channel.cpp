// The channel outside Windows: a Unix domain socket file watched by the event loop.
// It needs no Qt Network, whose libraries would add to every start.
#include "activation_channel.h"

#include <cerrno>
#include <cstring>
#include <QFile>
#include <QSocketNotifier>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace calend {

namespace {

constexpr std::string_view kActivate = "show\n";
// A request is one short line: a peer that sends a longer one is dropped.
constexpr qsizetype kLongestRequest = 64;

// The socket file's address; false when its path is too long for one.
bool addressOf(const QString &name, sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(name);
    address = {};
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

int newLocalSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// The socket file is this user's alone already; this holds even where its mode is ignored.
bool peerIsThisUser(int fd)
{
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::getuid();
#endif
}

} // namespace

struct ActivationServer::Private
{
    int fd = -1;
    QByteArray path; // the socket file, once this copy made it
};

bool sendActivationRequest(const QString &name)
{
    sockaddr_un address;
    if (!addressOf(name, address))
        return false;
    const int fd = newLocalSocket();
    if (fd < 0)
        return false;
    // An empty socket takes these few bytes at once; a busy or missing copy fails
    // here, and the caller tries again.
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                      ::send(fd, kActivate.data(), kActivate.size(), MSG_NOSIGNAL) ==
                          static_cast<ssize_t>(kActivate.size());
    ::close(fd);
    return sent;
}

ActivationServer::ActivationServer(QObject *parent) : QObject(parent), d_(std::make_unique<Private>()) {}

ActivationServer::~ActivationServer()
{
    // The listening socket and every open request have a notifier here.
    for (QSocketNotifier *notifier : findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly))
        ::close(static_cast<int>(notifier->socket()));
    if (!d_->path.isEmpty())
        ::unlink(d_->path.constData());
}

bool ActivationServer::listen(const QString &name)
{
    sockaddr_un address;
    if (!addressOf(name, address)) {
        qWarning("Calendario: the socket path %s is too long", qPrintable(name));
        return false;
    }
    // The path, as the address holds it (ends in a zero byte: the address was zeroed).
    const QByteArray path(address.sun_path);
    ::unlink(path.constData()); // left by a copy that crashed: the lock says no copy owns it
    const int fd = newLocalSocket();
    // Made for this user alone from the start (the umask applies to the new socket file).
    const mode_t oldMask = ::umask(0077);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(fd, 8) != 0) {
        qWarning("Calendario: cannot listen on %s: %s", qPrintable(name), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    d_->fd = fd;
    d_->path = path;
    auto *incoming = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, [this] { acceptRequests(); });
    return true;
}

void ActivationServer::acceptRequests()
{
    while (true) {
        const int client = ::accept4(d_->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return; // none waiting (or a failure, which the next connection retries)
        }
        if (!peerIsThisUser(client)) {
            ::close(client);
            continue;
        }
        auto *notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this,
                [this, notifier, client, received = QByteArray()]() mutable {
                    if (!readRequests(client, received)) {
                        notifier->setEnabled(false);
                        notifier->setParent(nullptr); // its socket is closed here, not by the server
                        notifier->deleteLater();
                        ::close(client);
                    }
                });
    }
}

bool ActivationServer::readRequests(int client, QByteArray &received)
{
    char bytes[kLongestRequest];
    while (true) {
        const ssize_t got = ::read(client, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (got <= 0)
            return false; // the peer is done, or the connection failed
        received.append(bytes, got);
        while (true) {
            const qsizetype end = received.indexOf('\n');
            if ((end < 0 ? received.size() : end + 1) > kLongestRequest)
                return false;
            if (end < 0)
                break;
            if (std::string_view(received.constData(), static_cast<std::size_t>(end + 1)) == kActivate)
                emit activationRequested();
            received.remove(0, end + 1);
        }
    }
}

QString activationAddress(const QString &runtimeFolder, const QString &key)
{
    return runtimeFolder + QLatin1Char('/') + key;
}

} // namespace calend
