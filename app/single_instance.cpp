#include "single_instance.h"

#include "storage/folder_state.h"
#include "system/activation_channel.h"
#include "system/instance_lock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <filesystem>

namespace calend {

namespace {

// How long a start waits for a copy that holds the lock to answer.
constexpr int kAnswerWaitMs = 3000;

// The same folder however it is reached: letter case, short names, links, a bind
// mount, a second drive letter. The folder is made first (the start makes it
// anyway), since its identity on the file system is what names it.
QString instanceKey(const QString &dataFolder)
{
    QDir().mkpath(dataFolder);
    const std::filesystem::path folder(dataFolder.toStdU16String());
    return QString::fromStdString(FolderState(folder).instanceName());
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, const QString &runtimeFolder,
                               const QString &fallbackFolder, QObject *parent)
    : QObject(parent), key_(instanceKey(dataFolder))
{
    folders_ << (runtimeFolder.isEmpty() ? lockFolder() : runtimeFolder)
             << (fallbackFolder.isEmpty() ? fallbackLockFolder() : fallbackFolder);
    serverName_ = activationAddress(folders_.first(), key_);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // The first private folder that takes the lock file is where every start on
    // this data folder meets.
    InstanceLock::Outcome locked = InstanceLock::Outcome::Unavailable;
    for (int at = 0; at < folders_.size() && locked == InstanceLock::Outcome::Unavailable; ++at) {
        const QString &folder = folders_[at];
        if (at > 0)
            makePrivateFolder(folder);
        if (!isPrivateFolder(folder))
            continue;
        lock_ = std::make_unique<InstanceLock>(folder + QLatin1Char('/') + key_ + QStringLiteral(".lock"));
        locked = lock_->tryLock();
        serverName_ = activationAddress(folder, key_);
    }
    if (locked == InstanceLock::Outcome::Unavailable) {
        lock_.reset();
        QStringList tried = folders_;
        tried.removeAll(QString());
        problem_ = QStringLiteral("Não foi possível garantir que só uma cópia do programa use esta pasta de "
                                  "dados: não há pasta onde criar a trava (%1). O programa abre assim mesmo; "
                                  "não abra outra cópia com a mesma pasta.")
                       .arg(tried.join(QStringLiteral(", ")));
        return true;
    }

    // The lock decides between simultaneous starts; its holder is the running
    // copy, which may still be getting ready to answer or be ending.
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (true) {
        if (locked == InstanceLock::Outcome::Locked) {
            if (openByAnotherUser(key_))
                problem_ =
                    QStringLiteral("Outro usuário deste computador está com o programa aberto nesta mesma "
                                   "pasta de dados. O programa abre assim mesmo, mas o que um gravar pode "
                                   "substituir o que o outro gravou: feche uma das cópias.");
            listen();
            return true;
        }
        const RequestOutcome sent =
            sendActivationRequest(serverName_, token, static_cast<int>(deadline.remainingTime()));
        if (sent == RequestOutcome::Answered)
            return false;
        if (sent == RequestOutcome::NoAnswer || deadline.hasExpired()) {
            qWarning("Calendario: another copy holds %s but does not answer", qPrintable(serverName_));
            problem_ = QStringLiteral("O programa já está aberto com esta pasta de dados, mas não responde. "
                                      "Feche a outra cópia (ou espere que ela volte a responder) e abra o "
                                      "programa de novo.");
            return false;
        }
        QThread::msleep(20);
        locked = lock_->tryLock();
        if (locked == InstanceLock::Outcome::Unavailable)
            locked = InstanceLock::Outcome::Busy; // it took the file a moment ago: try again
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

} // namespace calend
