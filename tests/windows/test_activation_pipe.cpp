// The running copy's pipe on Windows: this user's and this session's alone, the first of
// its name, and held to the same limits as the socket elsewhere. Run under Wine.
#include "system/activation_channel.h"

#include <memory>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <string>
#include <vector>
#include <windows.h>

using namespace calend;

namespace {

// A name no other run uses.
QString freshName()
{
    return activationAddress(QString(),
                             QStringLiteral("calendario-test-") + QUuid::createUuid().toString(QUuid::Id128));
}

// A client of the pipe that sends what it is given and never reads.
class Peer
{
public:
    explicit Peer(const QString &name)
        : handle_(CreateFileW(name.toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr))
    {}
    ~Peer()
    {
        if (connected())
            CloseHandle(handle_);
    }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    bool connected() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool send(const QByteArray &bytes)
    {
        DWORD written = 0;
        return WriteFile(handle_, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == static_cast<DWORD>(bytes.size());
    }
    // Whether the running copy has closed the connection.
    bool droppedWithin(int ms)
    {
        return QTest::qWaitFor(
            [this] {
                DWORD available = 0;
                return !PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr);
            },
            ms);
    }

private:
    HANDLE handle_;
};

} // namespace

class TestActivationPipe : public QObject
{
    Q_OBJECT

private slots:
    void theRequestIsAnswered()
    {
        const QString name = freshName();
        ActivationServer server;
        QVERIFY(server.listen(name));
        QSignalSpy asked(&server, &ActivationServer::activationRequested);
        QCOMPARE(sendActivationRequest(name, "token-1", 3000), RequestOutcome::Answered);
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toByteArray(), QByteArray("token-1"));
    }

    // Another user's session, or another user who took the name first, never meets
    // this pipe: its name says whose and which session it is.
    void theNameIsThisUsersAndThisSessions()
    {
        DWORD session = 0;
        QVERIFY(ProcessIdToSessionId(GetCurrentProcessId(), &session));
        const QString name = activationAddress(QString(), QStringLiteral("calendario-x"));
        QVERIFY(name.startsWith(QStringLiteral("\\\\.\\pipe\\calendario-x-%1-S-1-").arg(session)));
    }

    // Whoever made a pipe of the name first keeps it: a later server does not listen
    // beside it (and its clients would not trust a stranger's answer).
    void aServerIsTheFirstOfItsName()
    {
        const QString name = freshName();
        ActivationServer first;
        QVERIFY(first.listen(name));
        ActivationServer second;
        QVERIFY(!second.listen(name));
    }

    void nothingListensNothingReached()
    {
        QCOMPARE(sendActivationRequest(freshName(), QByteArray(), 500), RequestOutcome::NotReached);
    }

    void aPeerSendingALongLineIsDropped()
    {
        const QString name = freshName();
        ActivationServer server;
        QVERIFY(server.listen(name));
        QSignalSpy asked(&server, &ActivationServer::activationRequested);
        Peer peer(name);
        QVERIFY(peer.connected());
        QVERIFY(peer.send(QByteArray(1000, 'x') + "\nshow\n"));
        QVERIFY(peer.droppedWithin(2000));
        QCOMPARE(asked.count(), 0);
    }

    void anIdlePeerIsDropped()
    {
        const QString name = freshName();
        ActivationServer server;
        QVERIFY(server.listen(name));
        Peer peer(name);
        QVERIFY(peer.connected());
        QVERIFY(peer.droppedWithin(10000));
    }

    // Idle connections do not keep a later start from being answered: past the limit
    // the oldest goes.
    void manyIdlePeersDoNotBlockARequest()
    {
        const QString name = freshName();
        ActivationServer server;
        QVERIFY(server.listen(name));
        QSignalSpy asked(&server, &ActivationServer::activationRequested);
        std::vector<std::unique_ptr<Peer>> idle;
        for (int n = 0; n < 40; ++n) {
            // Each peer is taken at once, and a new instance then waits for the next.
            idle.push_back(std::make_unique<Peer>(name));
            for (int attempt = 0; attempt < 10 && !idle.back()->connected(); ++attempt) {
                WaitNamedPipeW(name.toStdWString().c_str(), 500);
                idle.back() = std::make_unique<Peer>(name);
            }
            QVERIFY(idle.back()->connected());
        }
        QCOMPARE(sendActivationRequest(name, QByteArray(), 3000), RequestOutcome::Answered);
        QTRY_COMPARE(asked.count(), 1);
        for (const std::unique_ptr<Peer> &peer : idle)
            QVERIFY(peer->droppedWithin(10000));
    }
};

QTEST_MAIN(TestActivationPipe)
#include "test_activation_pipe.moc"
