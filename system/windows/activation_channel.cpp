// The Windows channel: a named pipe through Qt's local sockets.
#include "activation_channel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace calend {

namespace {
constexpr char kActivate[] = "show\n";
}

struct ActivationServer::Private
{
    QLocalServer *server = nullptr;
};

QString activationAddress(const QString &, const QString &key)
{
    return key;
}

bool sendActivationRequest(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kActivate);
    return socket.waitForBytesWritten(1000);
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
                    if (socket->readLine() == kActivate)
                        emit activationRequested();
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
