// Errors as Windows numbers and describes them.
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "errors.h"
#include "platform.h"

#include <windows.h>

namespace calend {

// Windows error numbers are the classic ones already, except the two "disk full" codes.
int ioCodeFromSystemError(int systemError, FileStage)
{
    if (systemError == ERROR_DISK_FULL || systemError == ERROR_HANDLE_DISK_FULL)
        return kDiskFull;
    return systemError;
}

std::string systemErrorDescription(int systemError)
{
    char buffer[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(systemError), 0, buffer, sizeof buffer, nullptr);
    return platform::withoutTrailingStops(std::string(buffer, length));
}

namespace platform {

int fileExistsError()
{
    return ERROR_FILE_EXISTS;
}

std::string systemTextOfCode(int)
{
    return {};
}

} // namespace platform

} // namespace calend
