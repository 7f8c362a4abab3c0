// One running copy per data folder: a second start on the same folder asks the
// running copy to show its window and ends; other folders run side by side.
#pragma once

#include <memory>
#include <QObject>
#include <QString>
#include <QStringList>

namespace calend {

class ActivationServer;
class InstanceLock;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // dataFolder: the folder this copy keeps its files in; runtimeFolder: the
    // user's private folder for the lock and the socket (empty: lockFolder(), the
    // user's runtime folder or on Windows the program's local application data); fallbackFolder: the private
    // folder used where that one is missing, not the user's alone, or refuses the lock (empty: "calendario"
    // in the user's cache folder, made for the user alone when missing).
    explicit SingleInstance(const QString &dataFolder, const QString &runtimeFolder = QString(),
                            const QString &fallbackFolder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the one that runs (it now answers later starts, or runs
    // without the guarantee where no lock can be had); false when a running copy was
    // asked to show itself, or holds the lock but does not answer, and this one
    // should end. The request carries this start's activation token
    // (XDG_ACTIVATION_TOKEN), which lets the running window come forward on Wayland.
    bool claim();

    // What the user must be told after claim(), empty when nothing: that this copy
    // runs without the single-copy guarantee, that another user of this computer has
    // the folder open (on Windows), or that the running copy does not answer.
    const QString &problem() const { return problem_; }

    // The name the running copy listens on for this data folder.
    QString serverName() const { return serverName_; }

signals:
    // A later start on the same data folder asked for the window; `token` is its
    // activation token, empty when it had none.
    void activationRequested(const QByteArray &token);

private:
    void listen();

    QString key_;
    QStringList folders_; // where the lock may go, the first usable one taken
    QString serverName_;
    QString problem_;
    std::unique_ptr<InstanceLock> lock_;
    // Goes before the lock does, so its socket file is gone before another copy may
    // make its own there.
    std::unique_ptr<ActivationServer> server_;
};

} // namespace calend
