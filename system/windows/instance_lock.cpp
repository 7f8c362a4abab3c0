#include "instance_lock.h"

#include <QDir>
#include <QFileInfo>

namespace calend {

// QLockFile: a file opened without sharing, which Windows closes with the process.
InstanceLock::InstanceLock(const QString &path) : file_(std::make_unique<QLockFile>(path)) {}

InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::tryLock()
{
    if (file_->isLocked() || file_->tryLock(0))
        return Outcome::Locked;
    return file_->error() == QLockFile::LockFailedError ? Outcome::Busy : Outcome::Unavailable;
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
