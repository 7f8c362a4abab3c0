// Processes on Windows: the ids temporary files are named by, and background threads.
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "platform.h"
#include "temporary_files.h"

#include <windows.h>

namespace calend {

long platform::currentProcessId()
{
    return static_cast<long>(GetCurrentProcessId());
}

void platform::runThisThreadInBackground()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
}

bool processIsRunning(long pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // denied: there, but not ours to see
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

} // namespace calend
