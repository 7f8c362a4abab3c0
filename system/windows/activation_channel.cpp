// The Windows channel: a named pipe of this user's in this session, served by a thread
// of its own with overlapped I/O; a request it takes reaches the GUI thread as a queued
// signal. Qt's local sockets cannot make the pipe the first instance of its name, turn
// remote clients away or tell whose server answered, so the few Win32 calls are here.
#include "activation_channel.h"

// windows.h first: the headers after it need its types.
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <list>
#include <optional>
#include <QDeadlineTimer>
#include <string>
#include <thread>
#include <vector>

namespace calend {

namespace {

constexpr char kAnswer[] = "ok\n";
constexpr DWORD kAnswerSize = sizeof kAnswer - 1;
// The same limits as the channel elsewhere: a request is one short line, a peer that
// has not sent it by then is dropped, and no more than this many are held.
constexpr qsizetype kLongestRequest = 300;
constexpr ULONGLONG kIdlePeerMs = 2000;
constexpr std::size_t kMostPeers = 16;
// How long a later start waits for a free instance of a busy pipe.
constexpr DWORD kBusyWaitMs = 500;

// A handle closed when it goes.
struct Handle
{
    HANDLE value = nullptr;
    Handle() = default;
    explicit Handle(HANDLE h) : value(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle()
    {
        if (value)
            CloseHandle(value);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    explicit operator bool() const { return value != nullptr; }
};

// The user a process's token names, as the bytes of its SID; empty when unknown.
std::vector<BYTE> tokenUser(HANDLE process)
{
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw))
        return {};
    const Handle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.value, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token.value, TokenUser, buffer.data(), size, &size))
        return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER *>(buffer.data())->User.Sid;
    if (!IsValidSid(sid))
        return {};
    const auto *bytes = static_cast<const BYTE *>(sid);
    return {bytes, bytes + GetLengthSid(sid)};
}

const std::vector<BYTE> &thisUser()
{
    static const std::vector<BYTE> user = tokenUser(GetCurrentProcess());
    return user;
}

QString sidText(const std::vector<BYTE> &sid)
{
    LPWSTR text = nullptr;
    if (sid.empty() || !ConvertSidToStringSidW(const_cast<BYTE *>(sid.data()), &text))
        return QString();
    QString result = QString::fromWCharArray(text);
    LocalFree(text);
    return result;
}

DWORD thisSession()
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

// Whether the process that serves the pipe runs as this user in this session: a pipe
// of this name made first by someone else is never trusted with a request.
bool servedByThisUser(HANDLE pipe, ULONG &serverId)
{
    if (!GetNamedPipeServerProcessId(pipe, &serverId))
        return false;
    DWORD session = 0;
    if (!ProcessIdToSessionId(serverId, &session) || session != thisSession())
        return false;
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverId));
    return process && !thisUser().empty() && tokenUser(process.value) == thisUser();
}

// Waits for an overlapped operation started on `handle` until the deadline; cancels it
// when the time is up. The bytes it moved, or -1.
long long finish(HANDLE handle, OVERLAPPED &overlapped, BOOL started, DWORD timeoutMs)
{
    DWORD moved = 0;
    if (started)
        return GetOverlappedResult(handle, &overlapped, &moved, FALSE) ? moved : -1;
    if (GetLastError() != ERROR_IO_PENDING)
        return -1;
    if (WaitForSingleObject(overlapped.hEvent, timeoutMs) != WAIT_OBJECT_0)
        CancelIo(handle);
    return GetOverlappedResult(handle, &overlapped, &moved, TRUE) ? moved : -1;
}

DWORD remainingMs(const QDeadlineTimer &deadline)
{
    return static_cast<DWORD>(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

QString activationAddress(const QString &, const QString &key)
{
    return QStringLiteral("\\\\.\\pipe\\%1-%2-%3").arg(key).arg(thisSession()).arg(sidText(thisUser()));
}

RequestOutcome sendActivationRequest(const QString &name, const QByteArray &token, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    const std::wstring path = name.toStdWString();
    // Identification only: the server may learn who asks, never act as this user.
    const DWORD flags = FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;
    Handle pipe(
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!pipe && GetLastError() == ERROR_PIPE_BUSY && WaitNamedPipeW(path.c_str(), kBusyWaitMs))
        pipe.value = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags,
                                 nullptr);
    if (pipe.value == INVALID_HANDLE_VALUE)
        pipe.value = nullptr;
    if (!pipe)
        return RequestOutcome::NotReached;
    ULONG serverId = 0;
    if (!servedByThisUser(pipe.value, serverId)) {
        qWarning("Calendario: %s is served by another user's process", qPrintable(name));
        return RequestOutcome::NoAnswer;
    }
    // This start holds the foreground (the user just started it): it lets the running
    // copy take it, or Windows would only flash that copy's taskbar button.
    AllowSetForegroundWindow(serverId);

    const Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        return RequestOutcome::NotReached;
    const QByteArray request = (token.isEmpty() ? QByteArray("show") : "show " + token) + '\n';
    OVERLAPPED writing{};
    writing.hEvent = event.value;
    const BOOL wrote =
        WriteFile(pipe.value, request.constData(), static_cast<DWORD>(request.size()), nullptr, &writing);
    if (finish(pipe.value, writing, wrote, remainingMs(deadline)) != request.size())
        return RequestOutcome::NotReached;
    QByteArray received;
    while (received.size() < static_cast<qsizetype>(kAnswerSize)) {
        char bytes[16];
        OVERLAPPED reading{};
        reading.hEvent = event.value;
        ResetEvent(event.value);
        const BOOL read = ReadFile(pipe.value, bytes, sizeof bytes, nullptr, &reading);
        const long long got = finish(pipe.value, reading, read, remainingMs(deadline));
        if (got <= 0)
            return RequestOutcome::NoAnswer;
        received.append(bytes, static_cast<qsizetype>(got));
    }
    return received.startsWith(kAnswer) ? RequestOutcome::Answered : RequestOutcome::NoAnswer;
}

// The serving thread. It owns every pipe handle; the GUI thread only starts and stops it.
struct ActivationServer::Private
{
    ActivationServer *server = nullptr;
    std::wstring name;
    std::vector<BYTE> securityDescriptor; // this user alone
    Handle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread thread;

    struct Pipe
    {
        Handle handle;
        Handle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        OVERLAPPED overlapped{};
        bool pending = false;
        char bytes[kLongestRequest]{};
        QByteArray received;
        ULONGLONG dropAt = 0; // for a connected peer: when it is dropped if still idle
    };

    HANDLE newInstance(bool first) const;
    void serve(std::unique_ptr<Pipe> listening);
    bool startConnect(Pipe &pipe) const;
    bool startRead(Pipe &pipe) const;
    // Answers the requests in what the peer sent; false when it sent too much.
    bool takeRequests(Pipe &pipe) const;
    static void close(Pipe &pipe);
};

HANDLE ActivationServer::Private::newInstance(bool first) const
{
    SECURITY_ATTRIBUTES attributes{sizeof attributes, const_cast<BYTE *>(securityDescriptor.data()), FALSE};
    // The first instance only: a pipe of this name made earlier by anyone makes this fail.
    const DWORD openMode =
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    return CreateNamedPipeW(name.c_str(), openMode,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                            static_cast<DWORD>(kMostPeers + 1), 512, 512, 0, &attributes);
}

// Starts waiting for a client; true when one is connected already. A client that came
// and went before the wait began is let go and the wait starts again; on any other
// failure the instance is closed and no more clients are taken.
bool ActivationServer::Private::startConnect(Pipe &pipe) const
{
    while (true) {
        pipe.overlapped = OVERLAPPED{};
        pipe.overlapped.hEvent = pipe.event.value;
        ResetEvent(pipe.event.value);
        if (ConnectNamedPipe(pipe.handle.value, &pipe.overlapped))
            return true;
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            pipe.pending = true;
            return false;
        }
        if (error == ERROR_PIPE_CONNECTED)
            return true;
        if (error != ERROR_NO_DATA || !DisconnectNamedPipe(pipe.handle.value)) {
            qWarning("Calendario: the pipe takes no more requests (error %lu)", error);
            CloseHandle(pipe.handle.value);
            pipe.handle.value = nullptr;
            return false;
        }
    }
}

// Starts a read; false when the peer is gone.
bool ActivationServer::Private::startRead(Pipe &pipe) const
{
    pipe.overlapped = OVERLAPPED{};
    pipe.overlapped.hEvent = pipe.event.value;
    ResetEvent(pipe.event.value);
    if (ReadFile(pipe.handle.value, pipe.bytes, sizeof pipe.bytes, nullptr, &pipe.overlapped)) {
        SetEvent(pipe.event.value); // done at once: the loop collects it
        pipe.pending = true;
        return true;
    }
    pipe.pending = GetLastError() == ERROR_IO_PENDING;
    return pipe.pending;
}

bool ActivationServer::Private::takeRequests(Pipe &pipe) const
{
    while (true) {
        const qsizetype end = pipe.received.indexOf('\n');
        if ((end < 0 ? pipe.received.size() : end + 1) > kLongestRequest)
            return false;
        if (end < 0)
            return true;
        if (const std::optional<QByteArray> token = requestToken(QByteArrayView(pipe.received).first(end))) {
            // The answer tells the later start that the request was taken; it may be gone already.
            OVERLAPPED writing{};
            writing.hEvent = pipe.event.value;
            ResetEvent(pipe.event.value);
            const BOOL wrote = WriteFile(pipe.handle.value, kAnswer, kAnswerSize, nullptr, &writing);
            (void)finish(pipe.handle.value, writing, wrote, 100);
            QMetaObject::invokeMethod(
                server, [target = server, found = *token] { emit target->activationRequested(found); },
                Qt::QueuedConnection);
        }
        pipe.received.remove(0, end + 1);
    }
}

void ActivationServer::Private::close(Pipe &pipe)
{
    if (pipe.pending) {
        CancelIo(pipe.handle.value);
        DWORD moved = 0;
        GetOverlappedResult(pipe.handle.value, &pipe.overlapped, &moved, TRUE);
        pipe.pending = false;
    }
    DisconnectNamedPipe(pipe.handle.value);
}

void ActivationServer::Private::serve(std::unique_ptr<Pipe> listening)
{
    std::list<std::unique_ptr<Pipe>> peers; // the oldest first
    const auto drop = [&peers](const Pipe *peer) {
        peers.remove_if([peer](const std::unique_ptr<Pipe> &held) {
            if (held.get() != peer)
                return false;
            close(*held);
            return true;
        });
    };
    // A connected client becomes a peer, and a new instance listens.
    const auto accepted = [&] {
        listening->pending = false;
        if (peers.size() >= kMostPeers)
            drop(peers.front().get());
        listening->dropAt = GetTickCount64() + kIdlePeerMs;
        Pipe &peer = *peers.emplace_back(std::move(listening));
        if (!startRead(peer))
            drop(&peer);
        listening = std::make_unique<Pipe>();
        listening->handle.value = newInstance(false);
        if (listening->handle.value == INVALID_HANDLE_VALUE)
            listening->handle.value = nullptr;
    };
    // Waits on the listening instance, taking the clients that are connected already.
    const auto awaitClients = [&] {
        while (listening->handle && startConnect(*listening))
            accepted();
    };
    awaitClients();
    while (true) {
        std::vector<HANDLE> events{stop.value};
        if (listening->handle)
            events.push_back(listening->event.value);
        ULONGLONG nextDrop = ULLONG_MAX;
        for (const std::unique_ptr<Pipe> &peer : peers) {
            events.push_back(peer->event.value);
            nextDrop = std::min(nextDrop, peer->dropAt);
        }
        const ULONGLONG now = GetTickCount64();
        const DWORD timeout =
            nextDrop == ULLONG_MAX ? INFINITE : static_cast<DWORD>(nextDrop > now ? nextDrop - now : 0);
        const DWORD woken =
            WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, timeout);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED)
            break;
        if (woken == WAIT_TIMEOUT) {
            const ULONGLONG at = GetTickCount64();
            std::vector<const Pipe *> idle;
            for (const std::unique_ptr<Pipe> &peer : peers)
                if (peer->dropAt <= at)
                    idle.push_back(peer.get());
            for (const Pipe *peer : idle)
                drop(peer);
            continue;
        }
        const HANDLE signalled = events[woken - WAIT_OBJECT_0];
        if (listening->handle && signalled == listening->event.value) {
            DWORD moved = 0;
            listening->pending = false;
            if (GetOverlappedResult(listening->handle.value, &listening->overlapped, &moved, FALSE))
                accepted();
            else
                DisconnectNamedPipe(listening->handle.value);
            awaitClients();
            continue;
        }
        const auto peer =
            std::find_if(peers.begin(), peers.end(), [signalled](const std::unique_ptr<Pipe> &held) {
                return held->event.value == signalled;
            });
        if (peer == peers.end())
            continue;
        Pipe &held = **peer;
        DWORD moved = 0;
        held.pending = false;
        const bool read =
            GetOverlappedResult(held.handle.value, &held.overlapped, &moved, FALSE) && moved > 0;
        if (read)
            held.received.append(held.bytes, static_cast<qsizetype>(moved));
        if (!read || !takeRequests(held) || !startRead(held))
            drop(&held);
    }
    for (const std::unique_ptr<Pipe> &peer : peers)
        close(*peer);
    if (listening->handle)
        close(*listening);
}

ActivationServer::ActivationServer(QObject *parent) : QObject(parent), d_(std::make_unique<Private>())
{
    d_->server = this;
}

ActivationServer::~ActivationServer()
{
    if (d_->thread.joinable()) {
        SetEvent(d_->stop.value);
        d_->thread.join();
    }
}

bool ActivationServer::listen(const QString &name)
{
    const QString user = sidText(thisUser());
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ULONG size = 0;
    // Full access for this user alone; no one else may even open the pipe.
    const std::wstring rules = QStringLiteral("D:P(A;;GA;;;%1)").arg(user).toStdWString();
    if (user.isEmpty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                              rules.c_str(), SDDL_REVISION_1, &descriptor, &size)) {
        qWarning("Calendario: cannot make the pipe's access rules (error %lu)", GetLastError());
        return false;
    }
    const auto *bytes = static_cast<const BYTE *>(descriptor);
    d_->securityDescriptor.assign(bytes, bytes + size);
    LocalFree(descriptor);
    d_->name = name.toStdWString();

    // A pipe of this name already there is someone else's (this copy holds the lock):
    // it is never served beside. The first-instance flag closes the gap between this
    // look and the making; the look also holds where that flag is not honoured (Wine).
    if (WaitNamedPipeW(d_->name.c_str(), 1) || GetLastError() != ERROR_FILE_NOT_FOUND) {
        qWarning("Calendario: a pipe named %s is there already", qPrintable(name));
        return false;
    }
    auto listening = std::make_unique<Private::Pipe>();
    listening->handle.value = d_->newInstance(true);
    if (listening->handle.value == INVALID_HANDLE_VALUE) {
        listening->handle.value = nullptr;
        qWarning("Calendario: cannot listen on %s (error %lu)", qPrintable(name), GetLastError());
        return false;
    }
    d_->thread =
        std::thread([d = d_.get(), first = std::move(listening)]() mutable { d->serve(std::move(first)); });
    return true;
}

} // namespace calend
