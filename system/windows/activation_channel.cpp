// The Windows channel: a named pipe through Qt's local sockets.
#include "activation_channel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

namespace calend {

namespace {
constexpr char kAnswer[] = "ok\n";
}

struct ActivationServer::Private
{
    QLocalServer *server = nullptr;
};

QString activationAddress(const QString &, const QString &key)
{
    return key;
}

RequestOutcome sendActivationRequest(const QString &name, const QByteArray &token, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(500))
        return RequestOutcome::NotReached;
    socket.write((token.isEmpty() ? QByteArray("show") : "show " + token) + '\n');
    if (!socket.waitForBytesWritten(1000))
        return RequestOutcome::NotReached;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return RequestOutcome::NoAnswer;
    }
    return socket.readLine() == kAnswer ? RequestOutcome::Answered : RequestOutcome::NoAnswer;
}

ActivationServer::ActivationServer(QObject *parent) : QObject(parent), d_(std::make_unique<Private>()) {}

ActivationServer::~ActivationServer() = default;

bool ActivationServer::listen(const QString &name)
{
    QLocalServer::removeServer(name);
    d_->server = new QLocalServer(this);
    d_->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d_->server->listen(name)) {
        qWarning("Calendario: cannot listen on %s: %s", qPrintable(name),
                 qPrintable(d_->server->errorString()));
        return false;
    }
    connect(d_->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = d_->server->nextPendingConnection()) {
            const auto readRequests = [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine();
                    if (const std::optional<QByteArray> token =
                            requestToken(QByteArrayView(line).chopped(1))) {
                        socket->write(kAnswer);
                        emit activationRequested(*token);
                    }
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, readRequests);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readRequests();
        }
    });
    return true;
}

} // namespace calend
