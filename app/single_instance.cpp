#include "single_instance.h"

#include "system/activation_channel.h"
#include "system/instance_lock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace calend {

namespace {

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
    lock_ = std::make_unique<InstanceLock>(folder + QLatin1Char('/') + key + QStringLiteral(".lock"));
    serverName_ = activationAddress(folder, key);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // The lock decides between simultaneous starts; its holder is the running
    // copy, which may still be getting ready to answer or be ending.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (true) {
        if (lock_->tryLock()) {
            listen();
            return true;
        }
        if (sendActivationRequest(serverName_))
            return false;
        if (deadline.hasExpired()) {
            qWarning("Calendario: another copy holds %s but does not answer", qPrintable(serverName_));
            return false;
        }
        QThread::msleep(20);
    }
}

void SingleInstance::listen()
{
    server_ = std::make_unique<ActivationServer>();
    connect(server_.get(), &ActivationServer::activationRequested, this,
            &SingleInstance::activationRequested);
    // Without the channel this copy runs all the same; later starts then wait for
    // an answer and end.
    server_->listen(serverName_);
}

void bringToFront(QWidget &window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace calend
