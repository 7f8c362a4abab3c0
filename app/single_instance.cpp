#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace calend {

namespace {

constexpr char kActivate[] = "show\n";
// How long a start waits for a copy that holds the lock to answer.
constexpr int kAnswerWaitMs = 3000;

// The same folder however it is reached (links, "..", a trailing separator).
QString canonicalFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    // Not made yet (the first start): its parent's canonical path and its name.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((parent.isEmpty() ? info.absolutePath() : parent) + QLatin1Char('/') +
                           info.fileName());
}

QString instanceKey(const QString &dataFolder)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(dataFolder).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("calendario-") + QString::fromLatin1(hash.toHex().left(32));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, const QString &runtimeFolder, QObject *parent)
    : QObject(parent)
{
    const QString folder = runtimeFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : runtimeFolder;
    const QString key = instanceKey(dataFolder);
    lock_ = std::make_unique<QLockFile>(folder + QLatin1Char('/') + key + QStringLiteral(".lock"));
#ifdef _WIN32
    serverName_ = key; // a named pipe: no folder
#else
    serverName_ = folder + QLatin1Char('/') + key;
#endif
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // The lock decides between simultaneous starts; its holder is the running
    // copy, which may still be getting ready to answer or be ending.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (true) {
        if (lock_->tryLock(0))
            return listen();
        if (askRunningCopy())
            return false;
        if (deadline.hasExpired()) {
            qWarning("Calendario: another copy holds %s but does not answer", qPrintable(serverName_));
            return false;
        }
        QThread::msleep(20);
    }
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kActivate);
    return socket.waitForBytesWritten(1000);
}

bool SingleInstance::listen()
{
    // A socket left by a copy that crashed: the lock says no copy owns it now.
    QLocalServer::removeServer(serverName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_))
        qWarning("Calendario: cannot listen on %s: %s", qPrintable(serverName_),
                 qPrintable(server_->errorString()));
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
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

void bringToFront(QWidget &window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace calend
