// The lock that decides which copy runs for a data folder. Held until the program
// ends; the system lets go of it when the program is gone, crashed or killed, so a
// lock left behind never blocks a start.
#pragma once

#include <QString>

#ifdef _WIN32
#include <memory>
#include <QLockFile>
#endif

namespace calend {

class InstanceLock
{
public:
    explicit InstanceLock(const QString &path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this copy now holds the lock (or held it already).
    bool tryLock();

private:
#ifdef _WIN32
    std::unique_ptr<QLockFile> file_;
#else
    QString path_;
    int fd_ = -1;
#endif
};

} // namespace calend
