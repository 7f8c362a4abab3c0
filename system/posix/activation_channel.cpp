// The channel outside Windows: a Unix domain socket file watched by the event loop.
// It needs no Qt Network, whose libraries would add to every start.
#include "activation_channel.h"

#include <cerrno>
#include <cstring>
#include <list>
#include <poll.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace calend {

namespace {

constexpr std::string_view kAnswer = "ok\n";
// A request is one short line: a peer that sends a longer one is dropped.
constexpr qsizetype kLongestRequest = 300;
// A later start sends its request at once; a peer that has not done so by then is
// dropped, and no more than this many are held, so idle connections cannot use up
// the program's descriptors.
constexpr int kIdlePeerMs = 2000;
constexpr std::size_t kMostPeers = 16;
// After accept fails for want of descriptors, the pause before trying again: the
// waiting connection keeps the socket readable, and retrying at once would spin.
constexpr int kAcceptPauseMs = 500;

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

struct Peer
{
    int fd = -1;
    QSocketNotifier *notifier = nullptr; // a child of the server while the peer is held
    QTimer *idle = nullptr;              // a child of the notifier
    QByteArray received;
};

} // namespace

struct ActivationServer::Private
{
    ActivationServer *server = nullptr;
    int fd = -1;
    QByteArray path; // the socket file, once this copy made it
    QSocketNotifier *incoming = nullptr;
    std::list<Peer> peers; // the oldest first

    void acceptRequests();
    // Reads what a peer sent and answers its requests; false when it is done (or sent
    // too much) and is dropped.
    bool readRequests(Peer &peer);
    void drop(Peer *peer);
};

namespace {

// Waits up to the deadline for the answer on a connected socket.
RequestOutcome awaitAnswer(int fd, const QDeadlineTimer &deadline)
{
    QByteArray received;
    while (true) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return RequestOutcome::NoAnswer;
        char bytes[16];
        const ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return RequestOutcome::NoAnswer;
        received.append(bytes, got);
        if (received.startsWith(QByteArrayView(kAnswer.data(), static_cast<qsizetype>(kAnswer.size()))))
            return RequestOutcome::Answered;
        if (received.size() >= static_cast<qsizetype>(kAnswer.size()))
            return RequestOutcome::NoAnswer;
    }
}

} // namespace

RequestOutcome sendActivationRequest(const QString &name, const QByteArray &token, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    sockaddr_un address;
    if (!addressOf(name, address))
        return RequestOutcome::NotReached;
    const int fd = newLocalSocket();
    if (fd < 0)
        return RequestOutcome::NotReached;
    const QByteArray request = (token.isEmpty() ? QByteArray("show") : "show " + token) + '\n';
    // An empty socket takes these few bytes at once; a busy or missing copy fails
    // here, and the caller tries again.
    RequestOutcome outcome = RequestOutcome::NotReached;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::send(fd, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL) ==
            request.size())
        outcome = awaitAnswer(fd, deadline);
    ::close(fd);
    return outcome;
}

ActivationServer::ActivationServer(QObject *parent) : QObject(parent), d_(std::make_unique<Private>())
{
    d_->server = this;
}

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
    d_->incoming = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(d_->incoming, &QSocketNotifier::activated, this, [this] { d_->acceptRequests(); });
    return true;
}

void ActivationServer::Private::acceptRequests()
{
    while (true) {
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                incoming->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMs, incoming,
                                   [notifier = incoming] { notifier->setEnabled(true); });
            }
            return; // none waiting (or a failure, which the next connection retries)
        }
        if (!peerIsThisUser(client)) {
            ::close(client);
            continue;
        }
        if (peers.size() >= kMostPeers)
            drop(&peers.front());
        Peer &peer = peers.emplace_back();
        peer.fd = client;
        peer.notifier = new QSocketNotifier(client, QSocketNotifier::Read, server);
        peer.idle = new QTimer(peer.notifier);
        peer.idle->setSingleShot(true);
        // The peer's own objects as contexts: nothing of it runs once it is dropped.
        QObject::connect(peer.notifier, &QSocketNotifier::activated, peer.notifier, [this, &peer] {
            if (!readRequests(peer))
                drop(&peer);
        });
        QObject::connect(peer.idle, &QTimer::timeout, peer.notifier, [this, &peer] { drop(&peer); });
        peer.idle->start(kIdlePeerMs);
    }
}

void ActivationServer::Private::drop(Peer *peer)
{
    peer->notifier->setEnabled(false);
    peer->idle->stop();
    peer->notifier->setParent(nullptr); // its socket is closed here, not by the server
    peer->notifier->deleteLater();
    ::close(peer->fd);
    peers.remove_if([peer](const Peer &held) { return &held == peer; });
}

bool ActivationServer::Private::readRequests(Peer &peer)
{
    char bytes[kLongestRequest];
    while (true) {
        const ssize_t got = ::read(peer.fd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (got <= 0)
            return false; // the peer is done, or the connection failed
        peer.received.append(bytes, got);
        while (true) {
            const qsizetype end = peer.received.indexOf('\n');
            if ((end < 0 ? peer.received.size() : end + 1) > kLongestRequest)
                return false;
            if (end < 0)
                break;
            if (const std::optional<QByteArray> token =
                    requestToken(QByteArrayView(peer.received).first(end))) {
                // The answer tells the later start that the request was taken; it may be gone already.
                (void)::send(peer.fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                emit server->activationRequested(*token);
            }
            peer.received.remove(0, end + 1);
        }
    }
}

QString activationAddress(const QString &runtimeFolder, const QString &key)
{
    return runtimeFolder + QLatin1Char('/') + key;
}

} // namespace calend
