#include "instance_lock.h"

// windows.h first: the headers after it need its types.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include <QDir>
#include <QFileInfo>
#include <string>

namespace calend {

// A file opened without sharing: a second open fails with a sharing violation until
// the holder ends, and Windows closes it with the process however it ends, so nothing
// has to judge whether a lock left behind is stale.
struct InstanceLock::Private
{
    QString path;
    HANDLE file = INVALID_HANDLE_VALUE;
};

InstanceLock::InstanceLock(const QString &path) : d_(std::make_unique<Private>())
{
    d_->path = path;
}

InstanceLock::~InstanceLock()
{
    if (d_->file != INVALID_HANDLE_VALUE)
        CloseHandle(d_->file);
}

InstanceLock::Outcome InstanceLock::tryLock()
{
    if (d_->file != INVALID_HANDLE_VALUE)
        return Outcome::Locked;
    const std::wstring path = QDir::toNativeSeparators(d_->path).toStdWString();
    d_->file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (d_->file != INVALID_HANDLE_VALUE)
        return Outcome::Locked;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return Outcome::Busy;
    qWarning("Calendario: cannot open the lock %s (error %lu)", qPrintable(d_->path), error);
    return Outcome::Unavailable;
}

namespace {

// The user's local application data folder, read as wide characters: a profile path
// outside the ANSI code page survives.
QString localAppData()
{
    if (const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0); size > 1) {
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
        if (length > 0 && length < size)
            return QDir::fromNativeSeparators(QString::fromWCharArray(value.data(), length));
    }
    PWSTR known = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(known));
    CoTaskMemFree(known);
    return folder;
}

} // namespace

bool openByAnotherUser(const QString &key)
{
    // A mutex in the machine-wide namespace, made with this user's default access rules:
    // another user's copy finds it there and cannot open it. Its handle stays open until
    // the process ends, when Windows closes it.
    const std::wstring name = (QStringLiteral("Global\\") + key).toStdWString();
    HANDLE mark = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (mark)
        return false; // made now, or this user's own from an earlier claim
    return error == ERROR_ACCESS_DENIED;
}

QString lockFolder()
{
    const QString local = localAppData();
    if (local.isEmpty())
        return QString();
    const QString folder = local + QStringLiteral("/calendario");
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

bool isPrivateFolder(const QString &folder)
{
    return !folder.isEmpty();
}

QString fallbackLockFolder()
{
    return QString();
}

void makePrivateFolder(const QString &folder)
{
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

} // namespace calend
