// How a later start asks the running copy to show its window: one line, "show", or
// "show <token>" with the window system's activation token of the later start (on
// Wayland, what lets the running copy's window come forward), over a local socket only
// this user can reach (a socket file in a private folder of the user's; on Windows a
// named pipe of this user's in this session, local connections only). The running copy
// answers "ok". On Windows the later start, which holds the foreground, first lets the
// running copy take it.
#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace calend {

// The name the running copy listens on for `key`: a socket file in `runtimeFolder`, or
// on Windows a named pipe, which lives in no folder and names this user and session.
QString activationAddress(const QString &runtimeFolder, const QString &key);

enum class RequestOutcome
{
    NotReached, // no copy listens there (yet), or it takes no more connections
    Answered,   // the running copy took the request
    NoAnswer    // it was sent, but no answer came within the wait (a copy that is stopped)
};

// Sends the request, with `token` when there is one (printable ASCII, no spaces), to
// the copy listening on `name`, and waits up to `waitMs` for its answer.
RequestOutcome sendActivationRequest(const QString &name, const QByteArray &token, int waitMs);

// The activation token in a request line (without its line end); nullopt when the
// line is no request. "show" alone carries an empty token.
std::optional<QByteArray> requestToken(QByteArrayView line);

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
    // `token`: the later start's activation token, empty when it had none.
    void activationRequested(const QByteArray &token);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace calend
