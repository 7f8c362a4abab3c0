#include "errors.h"

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace calend {

namespace {

// The error box adds its own full stop, and system texts often end in one or a line break.
std::string withoutTrailingStops(std::string text)
{
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace

IoError::IoError(int code, FileStage stage, int systemError)
    : Error(ioErrorText(code)), code_(code), stage_(stage), systemError_(systemError)
{}

std::string ioErrorText(int code)
{
    switch (code) {
    case kFileNotFound:
        return "File not found";
    case kInvalidFilename:
        return "Invalid filename";
    case kTooManyOpenFiles:
        return "Too many open files";
    case kFileAccessDenied:
        return "File access denied";
    case kReadBeyondEnd:
        return "Read beyond end of file";
    case kDiskFull:
        return "Disk full";
    case kInvalidNumericInput:
        return "Invalid numeric input";
    default:
        break;
    }
    std::string text = "I/O error " + std::to_string(code);
#ifndef _WIN32
    if (code > kSystemErrorBase)
        text += ": " + systemErrorDescription(code - kSystemErrorBase);
#endif
    return text;
}

#ifdef _WIN32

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
    std::string text(buffer, length);
    return withoutTrailingStops(std::move(text));
}

#else

int ioCodeFromSystemError(int systemError, FileStage stage)
{
    switch (systemError) {
    case ENOENT:
        // Reading a missing file is "not found"; creating one in a missing folder is a bad name.
        return stage == FileStage::Open || stage == FileStage::Read ? kFileNotFound : kInvalidFilename;
    case ENOTDIR:
        return kInvalidFilename;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a folder in the file's place, as Windows reports it
        return kFileAccessDenied;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return kDiskFull;
    default:
        return kSystemErrorBase + systemError;
    }
}

std::string systemErrorDescription(int systemError)
{
    std::string text = std::strerror(systemError);
    return withoutTrailingStops(std::move(text));
}

#endif

void throwGridIndexOutOfRange()
{
    throw Error("Grid index out of range");
}

} // namespace calend
