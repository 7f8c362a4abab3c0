// One running copy per data folder, decided by a lock and answered over a local socket.
#include "app/single_instance.h"

#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace calend;

namespace {

// A peer of the running copy's socket, sending what it is given.
class Peer
{
public:
    explicit Peer(const QString &socketPath) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~Peer() { ::close(fd_); }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    bool connected() const { return connected_; }
    void send(const QByteArray &bytes)
    {
        QCOMPARE(::send(fd_, bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size());
    }
    // Whether the running copy has closed the connection.
    bool droppedWithin(int ms)
    {
        return QTest::qWaitFor(
            [this] {
                char byte;
                const ssize_t got = ::recv(fd_, &byte, 1, MSG_DONTWAIT);
                // Closed with bytes left unread, the connection is reset rather than ended.
                return got == 0 || (got < 0 && errno == ECONNRESET);
            },
            ms);
    }

private:
    int fd_;
    bool connected_ = false;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartOnTheSameFolderAsksTheFirst_data()
    {
        // The same folder, reached another way.
        QTest::addColumn<QString>("sameFolder");
        QTest::newRow("same path") << "data/CALEND";
        QTest::newRow("trailing separator") << "data/CALEND/";
        QTest::newRow("through ..") << "data/x/../CALEND";
        QTest::newRow("through a link") << "link/CALEND";
    }
    void secondStartOnTheSameFolderAsksTheFirst()
    {
        QFETCH(QString, sameFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data/x")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("data")), root.filePath(QStringLiteral("link"))));
        const QString runtime = root.filePath(QStringLiteral("data"));
        SingleInstance first(root.filePath(QStringLiteral("data/CALEND")), runtime);
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        SingleInstance second(root.filePath(sameFolder), runtime);
        QVERIFY(!second.claim());
        QVERIFY(asked.wait());
        QCOMPARE(asked.count(), 1);
    }

    void otherFoldersRunSideBySide()
    {
        QTemporaryDir root;
        SingleInstance first(root.filePath(QStringLiteral("a/CALEND")), root.path());
        SingleInstance second(root.filePath(QStringLiteral("b/CALEND")), root.path());
        QVERIFY(first.claim());
        QVERIFY(second.claim());
        QVERIFY(first.serverName() != second.serverName());
    }

    void onlyTheRequestLineShowsTheWindow_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("requests");
        QTest::newRow("the request") << QByteArray("show\n") << 1;
        QTest::newRow("in pieces") << QByteArray("sh|ow\n") << 1;
        QTest::newRow("twice") << QByteArray("show\nshow\n") << 2;
        QTest::newRow("another line") << QByteArray("quit\n") << 0;
        QTest::newRow("no line end") << QByteArray("show") << 0;
        QTest::newRow("a long line, then the request") << QByteArray(100, 'x') + "\nshow\n" << 0;
    }
    void onlyTheRequestLineShowsTheWindow()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, requests);
        QTemporaryDir root;
        SingleInstance running(root.filePath(QStringLiteral("CALEND")), root.path());
        QVERIFY(running.claim());
        QSignalSpy asked(&running, &SingleInstance::activationRequested);
        {
            Peer peer(running.serverName());
            QVERIFY(peer.connected());
            for (const QByteArray &piece : sent.split('|')) {
                peer.send(piece);
                QTest::qWait(20);
            }
            QTest::qWait(50);
        }
        QTest::qWait(50);
        QCOMPARE(asked.count(), requests);
    }

    void aPeerSendingEndlessBytesIsDropped()
    {
        QTemporaryDir root;
        SingleInstance running(root.filePath(QStringLiteral("CALEND")), root.path());
        QVERIFY(running.claim());
        Peer peer(running.serverName());
        QVERIFY(peer.connected());
        peer.send(QByteArray(1000, 'x'));
        QVERIFY(peer.droppedWithin(2000));
    }

    void theSocketIsThisUsersAloneAndGoesWithTheCopy()
    {
        QTemporaryDir root;
        QString socketPath;
        {
            SingleInstance running(root.filePath(QStringLiteral("CALEND")), root.path());
            QVERIFY(running.claim());
            socketPath = running.serverName();
            struct stat info
            {};
            QCOMPARE(::stat(QFile::encodeName(socketPath).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            QCOMPARE(info.st_mode & 077, 0u);
        }
        QVERIFY(!QFile::exists(socketPath));
    }

    // A copy that crashed leaves its socket file and its lock file behind.
    void leftoversOfACrashedCopyDoNotBlock()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        SingleInstance probe(folder, root.path());
        {
            QFile socket(probe.serverName());
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        {
            QFile lock(probe.serverName() + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // A process id no running process has.
            lock.write("2147483646\nP_CALENDARIO\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        SingleInstance start(folder, root.path());
        QVERIFY(start.claim());
        QSignalSpy asked(&start, &SingleInstance::activationRequested);
        SingleInstance again(folder, root.path());
        QVERIFY(!again.claim());
        QVERIFY(asked.wait());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
