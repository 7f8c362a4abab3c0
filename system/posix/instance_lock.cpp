#include "instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calend {

// An flock() on a file in the user's runtime folder: nothing is written or flushed
// (QLockFile writes and flushes a process id, then has to judge whether a lock
// left by a killed copy is stale).
InstanceLock::InstanceLock(const QString &path) : path_(path) {}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InstanceLock::Outcome InstanceLock::tryLock()
{
    if (fd_ >= 0)
        return Outcome::Locked;
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qWarning("Calendario: cannot open the lock %s", qPrintable(path_));
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Locked;
}

bool isPrivateFolder(const QString &folder)
{
    struct stat info
    {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 022) == 0;
}

QString fallbackLockFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/calendario");
}

void makePrivateFolder(const QString &folder)
{
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    (void)::mkdir(QFile::encodeName(folder).constData(), 0700);
}

} // namespace calend
