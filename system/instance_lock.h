// The lock that decides which copy runs for a data folder. Held until the program
// ends; the system lets go of it when the program is gone, crashed or killed, so a
// lock left behind never blocks a start.
#pragma once

#include <memory>
#include <QString>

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
    struct Private;
    std::unique_ptr<Private> d_;
};

// Whether a copy run by another user of this computer has the data folder of `key`
// open: each user's lock is their own, so only this tells. This copy's mark stays
// until it ends. Elsewhere than on Windows always false: nothing machine-wide is made.
bool openByAnotherUser(const QString &key);

// The user's own folder for the lock and the socket: the runtime folder; on Windows
// the program's folder in the user's local application data, made when missing.
QString lockFolder();
// A folder of this user's that no one else may write to, so no one else can put a
// lock or a socket there before this copy does (on Windows, any folder: the lock
// folder is in the user's own profile).
bool isPrivateFolder(const QString &folder);
// Where the lock goes when the runtime folder will not do: a folder of the user's
// own in the cache folder; empty where there is none to offer.
QString fallbackLockFolder();
// Makes `folder` for this user alone when it is missing.
void makePrivateFolder(const QString &folder);

} // namespace calend
