// One running copy per data folder, decided by a lock and answered over a local socket.
#include "app/single_instance.h"
#include "tests/support/read_only.h"

#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/mount.h>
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
    // The connection's outcome is kept in connected_ rather than checked here, so each test
    // decides what a refused connection means to it.
    explicit Peer(const QString &socketPath) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // Zeroed first: the path is copied without its terminating null, and the zeros after it
        // end the string.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        // A local stream connect succeeds once it is queued at the listening socket, before the
        // other side accepts it. So a test can connect from the very thread that must later run
        // the running copy's events.
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~Peer() { ::close(fd_); }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    bool connected() const { return connected_; }
    void send(const QByteArray &bytes)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, failing the
        // comparison, where SIGPIPE would end the whole test program.
        QCOMPARE(::send(fd_, bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size());
    }
    // Whether the running copy has closed the connection.
    bool droppedWithin(int ms)
    {
        // Waiting this way runs the thread's events between tries. A SingleInstance living on the
        // test's own thread needs them to read from the connection and close it.
        return QTest::qWaitFor(
            [this] {
                char byte;
                // Must not block, or the events that lead to the close would not run. An open,
                // quiet connection gives -1 with EAGAIN, a received byte gives 1 and is thrown
                // away; both mean not closed yet.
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

// A running copy on a thread of its own, answering as another process would while
// the test's thread makes the later starts.
class RunningCopy
{
public:
    // Returns only after claim() has finished on the other thread. That wait is also what lets the
    // lambda capture the constructor's arguments by reference.
    RunningCopy(const QString &dataFolder, const QString &runtime, const QString &fallback = QString())
    {
        thread_.start();
        // An object can be pushed to another thread only from the one it lives on, so this is done
        // here. Calls invoked on context_ then run on thread_.
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_,
            [&] {
                // Created on thread_, so that the instance belongs to it and its events are
                // handled there while the test's thread is blocked in another claim().
                instance_ = std::make_unique<SingleInstance>(dataFolder, runtime, fallback);
                claimed_ = instance_->claim();
                QObject::connect(instance_.get(), &SingleInstance::activationRequested, instance_.get(),
                                 [this](const QByteArray &token) {
                                     // This runs on thread_ while the test's thread may be reading
                                     // the list through tokens().
                                     const QMutexLocker locker(&mutex_);
                                     tokens_ << token;
                                 });
            },
            Qt::BlockingQueuedConnection);
    }
    ~RunningCopy()
    {
        // The instance has to be destroyed on the thread it lives on, and the blocking call needs
        // that thread's event loop still running. Hence this comes before quit(); the other way
        // round the call would wait for ever.
        QMetaObject::invokeMethod(
            &context_, [this] { instance_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        // Destroying a QThread that is still running aborts the program.
        thread_.wait();
    }
    RunningCopy(const RunningCopy &) = delete;
    RunningCopy &operator=(const RunningCopy &) = delete;

    // Written before the constructor returns and not changed afterwards, so it is read without the
    // mutex.
    bool claimed() const { return claimed_; }
    QString problem() const { return instance_->problem(); }
    QString serverName() const { return instance_->serverName(); }
    // The activation tokens of the requests taken so far.
    QByteArrayList tokens() const
    {
        const QMutexLocker locker(&mutex_);
        return tokens_;
    }
    // Each request adds one entry, an empty one when it carries no token, so the list's length is
    // the number of requests.
    int requests() const { return static_cast<int>(tokens().size()); }

private:
    QThread thread_;
    QObject context_;
    std::unique_ptr<SingleInstance> instance_;
    bool claimed_ = false;
    mutable QMutex mutex_;
    QByteArrayList tokens_;
};

// `from` shown again at `to`, as a bind mount (root only); undone when it goes.
class BindMount
{
public:
    BindMount(const QString &from, const QString &to) : to_(QFile::encodeName(to))
    {
        // The mount point must exist before something can be mounted on it.
        QDir().mkpath(to);
        made_ = ::mount(QFile::encodeName(from).constData(), to_.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        // Only a mount made here is undone; after a failed one there is nothing at to_ to detach.
        if (made_)
            ::umount(to_.constData());
    }
    BindMount(const BindMount &) = delete;
    BindMount &operator=(const BindMount &) = delete;
    bool made() const { return made_; }

private:
    QByteArray to_;
    bool made_ = false;
};

// Where the lock cannot go: each row's runtime folder.
enum class Runtime
{
    Missing,
    OtherUsers,
    OpenToOthers,
    RefusesFiles
};

} // namespace

// The cases read claim() and problem() together. True with no problem: this copy holds the lock.
// False with no problem: another copy holds it and was asked to show itself. False with a problem:
// the holder did not answer. True with a problem: no lock could be had, and the program runs
// regardless.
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
        // Needs data/x to exist, since the file system resolves ".." through a real folder.
        QTest::newRow("through ..") << "data/x/../CALEND";
        QTest::newRow("through a link") << "link/CALEND";
        // Unlike a link, a bind mount leaves nothing to resolve: both paths are real and differ as
        // text, so comparing resolved paths would not find them equal.
        QTest::newRow("through a bind mount") << "mounted/CALEND";
    }
    void secondStartOnTheSameFolderAsksTheFirst()
    {
        QFETCH(QString, sameFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data/x")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("data")), root.filePath(QStringLiteral("link"))));
        // Declared after root, so it is unmounted before the temporary folder is deleted;
        // otherwise the deletion would reach data through the mount. The mount is tried for each
        // row, but its failure skips only the row that uses it.
        const BindMount mounted(root.filePath(QStringLiteral("data")), root.filePath(QStringLiteral("mounted")));
        if (sameFolder.startsWith(QLatin1String("mounted")) && !mounted.made())
            QSKIP("this machine lets no bind mount be made here");
        const QString runtime = root.filePath(QStringLiteral("data"));
        // On its own thread because the second claim() below blocks this one until it is answered.
        RunningCopy first(root.filePath(QStringLiteral("data/CALEND")), runtime);
        QVERIFY(first.claimed());
        SingleInstance second(root.filePath(sameFolder), runtime);
        QVERIFY(!second.claim());
        QVERIFY(second.problem().isEmpty());
        // The request is recorded on the other thread, possibly after claim() has returned here,
        // so the count is polled.
        QTRY_COMPARE(first.requests(), 1);
    }

    void otherFoldersRunSideBySide()
    {
        QTemporaryDir root;
        SingleInstance first(root.filePath(QStringLiteral("a/CALEND")), root.path());
        // Same runtime folder and same last path part: only the parent folder tells the two apart,
        // and the server names must still differ.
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
        // The bar marks where the test splits the bytes: "sh" is sent, then "ow\n", and the two
        // must be joined into one line.
        QTest::newRow("in pieces") << QByteArray("sh|ow\n") << 1;
        QTest::newRow("twice") << QByteArray("show\nshow\n") << 2;
        QTest::newRow("another line") << QByteArray("quit\n") << 0;
        // The connection's end does not stand in for the missing line end.
        QTest::newRow("no line end") << QByteArray("show") << 0;
        // The overlong line spoils the connection: the valid request after it, in the same send of
        // 1006 bytes, is not taken either.
        QTest::newRow("a long line, then the request") << QByteArray(1000, 'x') + "\nshow\n" << 0;
        QTest::newRow("with an activation token") << QByteArray("show kwin-7f3a_01:x\n") << 1;
        QTest::newRow("a token with a space") << QByteArray("show a b\n") << 0;
        // A space promises a token, so this differs from the plain "show\n", which counts.
        QTest::newRow("an empty token") << QByteArray("show \n") << 0;
    }
    void onlyTheRequestLineShowsTheWindow()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, requests);
        QTemporaryDir root;
        SingleInstance running(root.filePath(QStringLiteral("CALEND")), root.path());
        QVERIFY(running.claim());
        // Listening starts before a peer connects, so no request can slip by uncounted.
        QSignalSpy asked(&running, &SingleInstance::activationRequested);
        {
            Peer peer(running.serverName());
            QVERIFY(peer.connected());
            for (const QByteArray &piece : sent.split('|')) {
                peer.send(piece);
                // Runs the events in which this piece is read, so that the next one arrives as a
                // separate read.
                QTest::qWait(20);
            }
            QTest::qWait(50);
        }
        // The peer has closed by now; this gives the running copy time to handle that. A fixed
        // wait is used because the rows expecting 0 need time for a wrong request to show up.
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
        // No line end is sent, so the drop cannot be a reply to a finished line.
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
            // Kept outside the block, because the path is looked at again after the instance is
            // gone.
            socketPath = running.serverName();
            struct stat info
            {};
            QCOMPARE(::stat(QFile::encodeName(socketPath).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            // 077 masks the permissions of group and others: mode 0600 leaves 0, while 0660 would
            // leave 060 and fail.
            QCOMPARE(info.st_mode & 077, 0u);
        }
        QVERIFY(!QFile::exists(socketPath));
    }

    // A copy that crashed leaves its socket file and its lock file behind.
    void leftoversOfACrashedCopyDoNotBlock()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        // Never claims; it only tells the server name, which depends on the folders and is known
        // without a claim. The leftovers can thus be laid exactly where the next start looks.
        SingleInstance probe(folder, root.path());
        {
            // A plain file under the socket's name: nothing listens there, yet the name is taken.
            QFile socket(probe.serverName());
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        {
            // The lock lies beside the socket, under its name plus ".lock". The host name written
            // is this machine's own, so the process id can be judged here.
            QFile lock(probe.serverName() + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // A process id no running process has.
            lock.write("2147483646\nP_CALENDARIO\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        RunningCopy start(folder, root.path());
        QVERIFY(start.claimed());
        // Claiming over the leftovers is not enough: the new copy must also be reachable by the
        // next start.
        SingleInstance again(folder, root.path());
        QVERIFY(!again.claim());
        QTRY_COMPARE(start.requests(), 1);
    }

    // The runtime folder cannot take the lock: the starts meet in the user's private
    // fallback folder instead, and the second still asks the first.
    void aRuntimeFolderThatCannotTakeTheLockFallsBack_data()
    {
        QTest::addColumn<Runtime>("runtime");
        QTest::newRow("missing") << Runtime::Missing;
        QTest::newRow("another user's") << Runtime::OtherUsers;
        QTest::newRow("writable by others") << Runtime::OpenToOthers;
        QTest::newRow("refusing new files") << Runtime::RefusesFiles;
    }
    void aRuntimeFolderThatCannotTakeTheLockFallsBack()
    {
        QFETCH(Runtime, runtime);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        const QString runtimeFolder = root.filePath(QStringLiteral("runtime"));
        // Neither this folder nor its parent is created by the test, so the claim has to make
        // both.
        const QString fallback = root.filePath(QStringLiteral("cache/calendario"));
        if (runtime != Runtime::Missing)
            QVERIFY(QDir().mkdir(runtimeFolder));
        // Giving a folder away needs root, so this row is skipped for an ordinary user.
        if (runtime == Runtime::OtherUsers &&
            ::chown(QFile::encodeName(runtimeFolder).constData(), 65534, 65534) != 0)
            QSKIP("cannot give a folder to another user here");
        // Set by chmod, whose mode the process's umask does not reduce.
        if (runtime == Runtime::OpenToOthers)
            QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0777) == 0);
        // Optional, so that only one row closes the folder, and declared at this level so that it
        // outlasts both claims.
        std::optional<ReadOnly> refusing;
        if (runtime == Runtime::RefusesFiles) {
            refusing.emplace(runtimeFolder);
            if (!refusing->holds())
                QSKIP("cannot close a folder to new files here");
        }

        RunningCopy first(folder, runtimeFolder, fallback);
        QVERIFY(first.claimed());
        // Falling back is no problem to report; the lock works there as well.
        QVERIFY(first.problem().isEmpty());
        // The added slash keeps a sibling such as cache/calendario2 from matching.
        QVERIFY(first.serverName().startsWith(fallback + QLatin1Char('/')));
        struct stat info
        {};
        QCOMPARE(::stat(QFile::encodeName(fallback).constData(), &info), 0);
        QCOMPARE(info.st_mode & 077, 0u);
        // Given the same three folders, the second start must come to the same fallback by itself,
        // or the two would not meet.
        SingleInstance second(folder, runtimeFolder, fallback);
        QVERIFY(!second.claim());
        QVERIFY(second.problem().isEmpty());
        QTRY_COMPARE(first.requests(), 1);
    }

    // No folder takes the lock: each start runs, and says once that nothing keeps a
    // second copy off the same data folder.
    void withNoLockAnywhereTheProgramStillStartsAndSaysSo()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        const QString runtimeFolder = root.filePath(QStringLiteral("runtime"));
        const QString fallback = root.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkdir(runtimeFolder));
        QVERIFY(QDir().mkdir(fallback));
        ReadOnly runtimeRefuses(runtimeFolder);
        ReadOnly fallbackRefuses(fallback);
        if (!runtimeRefuses.holds() || !fallbackRefuses.holds())
            QSKIP("cannot close a folder to new files here");
        // Each instance is destroyed before the next is made, so both starts meet the same
        // refusing folders.
        for (int start = 0; start < 2; ++start) {
            SingleInstance instance(folder, runtimeFolder, fallback);
            QVERIFY(instance.claim());
            QVERIFY(instance.problem().startsWith(QStringLiteral(
                "Não foi possível garantir que só uma cópia do programa use esta pasta de dados")));
        }
    }

    // A running copy that is stopped holds the lock and takes the connection, but
    // never answers: the later start ends, saying why.
    void aCopyThatDoesNotAnswerIsReported()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        // Deliberately not a RunningCopy: sharing the thread with the second start is what
        // silences it.
        SingleInstance stopped(folder, root.path());
        QVERIFY(stopped.claim()); // and this thread runs no events while the next start waits
        SingleInstance second(folder, root.path());
        // The claim must give up waiting by itself, or this test would never end.
        QVERIFY(!second.claim());
        QVERIFY(second.problem().contains(QStringLiteral("não responde")));
    }

    // On Wayland only the later start's activation token lets the window come forward.
    void theActivationTokenReachesTheRunningCopy()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        RunningCopy first(folder, root.path());
        QVERIFY(first.claimed());
        qputenv("XDG_ACTIVATION_TOKEN", "gnome-shell/P_CALENDARIO/2345-1-host_TIME42");
        SingleInstance second(folder, root.path());
        // Stored rather than verified at once: a failing QVERIFY returns from the test, and the
        // variable would stay set for the tests after it.
        const bool ended = !second.claim();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QVERIFY(ended);
        QTRY_COMPARE(first.tokens(), QByteArrayList{"gnome-shell/P_CALENDARIO/2345-1-host_TIME42"});
        // A start without one asks all the same.
        SingleInstance third(folder, root.path());
        QVERIFY(!third.claim());
        // The default "none" stands for an entry not there yet. With an empty default, the
        // comparison would pass before the third start's request had arrived.
        QTRY_COMPARE(first.tokens().value(1, "none"), QByteArray());
    }

    void anIdlePeerIsDropped()
    {
        QTemporaryDir root;
        SingleInstance running(root.filePath(QStringLiteral("CALEND")), root.path());
        QVERIFY(running.claim());
        Peer peer(running.serverName());
        QVERIFY(peer.connected());
        // Nothing is sent, so silence alone must bring the drop. The wait also runs the events of
        // the running copy, which shares this thread.
        QVERIFY(peer.droppedWithin(10000));
    }

    // Idle connections by the hundred neither use up the running copy's descriptors
    // nor keep a later start from being answered.
    void manyIdlePeersDoNotBlockARequest()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        RunningCopy first(folder, root.path());
        QVERIFY(first.claimed());
        // Held by pointer because a Peer can be neither copied nor moved, and kept so that the
        // connections stay open during the claim below.
        std::vector<std::unique_ptr<Peer>> idle;
        for (int n = 0; n < 300; ++n) {
            idle.push_back(std::make_unique<Peer>(first.serverName()));
            QVERIFY(idle.back()->connected());
        }
        SingleInstance second(folder, root.path());
        QVERIFY(!second.claim());
        QVERIFY(second.problem().isEmpty());
        QTRY_COMPARE(first.requests(), 1);
        // Held ones are dropped too, in time.
        for (const std::unique_ptr<Peer> &peer : idle)
            QVERIFY(peer->droppedWithin(10000));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
