// One running copy per data folder: a second start on the same folder asks the
// running copy to show its window and ends; other folders run side by side.
#pragma once

#include <memory>
#include <QObject>
#include <QString>

class QWidget;

namespace calend {

class ActivationServer;
class InstanceLock;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // dataFolder: the folder this copy keeps its files in; runtimeFolder: the
    // user's private folder for the lock and the socket (empty: the user's
    // runtime folder).
    explicit SingleInstance(const QString &dataFolder, const QString &runtimeFolder = QString(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the one that runs (it now answers later starts);
    // false when a running copy was asked to show itself, and this one should end.
    bool claim();

    // The name the running copy listens on for this data folder.
    QString serverName() const { return serverName_; }

signals:
    // A later start on the same data folder asked for the window.
    void activationRequested();

private:
    void listen();

    QString serverName_;
    std::unique_ptr<InstanceLock> lock_;
    // Goes before the lock does, so its socket file is gone before another copy may
    // make its own there.
    std::unique_ptr<ActivationServer> server_;
};

// Restores the window if minimized, raises it and gives it the focus.
void bringToFront(QWidget &window);

} // namespace calend
