// Processes on POSIX systems: the ids temporary files are named by.
#include "platform.h"
#include "temporary_files.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace calend {

long platform::currentProcessId()
{
    return static_cast<long>(getpid());
}

bool processIsRunning(long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace calend
