// How a later start asks the running copy to show its window: one line, "show",
// over a local socket only this user can reach (a socket file in the user's runtime
// folder; a named pipe on Windows).
#pragma once

#include <memory>
#include <QByteArray>
#include <QObject>
#include <QString>

namespace calend {

// The name the running copy listens on for `key`: a socket file in `runtimeFolder`, or
// on Windows a named pipe, which lives in no folder.
QString activationAddress(const QString &runtimeFolder, const QString &key);

// Sends the request to the copy listening on `name`; true when it was taken.
bool sendActivationRequest(const QString &name);

class ActivationServer : public QObject
{
    Q_OBJECT

public:
    explicit ActivationServer(QObject *parent = nullptr);
    ~ActivationServer() override;

    // Listens on `name`, in place of a socket a crashed copy left there; false (with
    // a warning) when it cannot, and the program runs on without answering.
    bool listen(const QString &name);

signals:
    void activationRequested();

private:
#ifndef _WIN32
    void acceptRequests();
    // Reads what a peer sent; false when it is done (or sent too much) and is dropped.
    bool readRequests(int client, QByteArray &received);
#endif

    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace calend
