#include "instance_lock.h"

namespace calend {

// QLockFile: a file opened without sharing, which Windows closes with the process.
InstanceLock::InstanceLock(const QString &path) : file_(std::make_unique<QLockFile>(path)) {}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    return file_->isLocked() || file_->tryLock(0);
}

} // namespace calend
