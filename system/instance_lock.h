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

    enum class Outcome
    {
        Locked,     // this copy holds the lock now (or held it already)
        Busy,       // another copy holds it
        Unavailable // no lock can be had here (the folder refuses the file)
    };
    Outcome tryLock();

private:
#ifdef _WIN32
    std::unique_ptr<QLockFile> file_;
#else
    QString path_;
    int fd_ = -1;
#endif
};

// A folder of this user's that no one else may write to, so no one else can put a
// lock or a socket there before this copy does (on Windows, any folder: the runtime
// folder is the user's own profile folder).
bool isPrivateFolder(const QString &folder);
// Where the lock goes when the runtime folder will not do: a folder of the user's
// own in the cache folder; empty where there is none to offer.
QString fallbackLockFolder();
// Makes `folder` for this user alone when it is missing.
void makePrivateFolder(const QString &folder);

} // namespace calend
