/*
 * Keeps one copy of the program running per lock file by holding an flock() on an open descriptor
 * for the object's lifetime. The kernel releases the lock when the process ends, even in a crash,
 * so a leftover file blocks nobody. The free functions name, create and check the folders such a
 * file can live in.
 */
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
struct InstanceLock::Private
{
    QString path;
    int fd = -1;
};

InstanceLock::InstanceLock(const QString &path) : d_(std::make_unique<Private>())
{
    d_->path = path;
}

InstanceLock::~InstanceLock()
{
    if (d_->fd >= 0)
        ::close(d_->fd);
}

InstanceLock::Outcome InstanceLock::tryLock()
{
    if (d_->fd >= 0)
        return Outcome::Locked;
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after this copy ends.
    const int fd =
        ::open(QFile::encodeName(d_->path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qWarning("Calendario: cannot open the lock %s", qPrintable(d_->path));
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may overwrite errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Unavailable;
    }
    d_->fd = fd;
    return Outcome::Locked;
}

bool openByAnotherUser(const QString &)
{
    return false;
}

QString lockFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool isPrivateFolder(const QString &folder)
{
    struct stat info
    {};
    // lstat() does not follow a link, so a link to a folder fails S_ISDIR. Mode 0755 passes; 0775
    // fails, as 0775 & 022 leaves 020.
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
