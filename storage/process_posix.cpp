// Processes on POSIX systems: the ids temporary files are named by, and background threads.
#include "platform.h"
#include "temporary_files.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace calend {

long platform::currentProcessId()
{
    return static_cast<long>(getpid());
}

// On Linux a thread of the idle class never preempts one of the normal class.
void platform::runThisThreadInBackground()
{
#ifdef SCHED_IDLE
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
}

bool processIsRunning(long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace calend
