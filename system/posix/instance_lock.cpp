#include "instance_lock.h"

#include <fcntl.h>
#include <QFile>
#include <sys/file.h>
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

bool InstanceLock::tryLock()
{
    if (fd_ >= 0)
        return true;
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qWarning("Calendario: cannot open the lock %s", qPrintable(path_));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

} // namespace calend
