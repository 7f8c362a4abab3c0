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

// The parts joined as the error box shows them (the path as UTF-8).
std::string joined(const std::string &text, const std::filesystem::path &path, const std::string &systemText)
{
    std::string message = text;
    if (!path.empty()) {
        const std::u8string name = path.u8string();
        message += '"';
        message.append(name.begin(), name.end());
        message += '"';
    }
    if (!systemText.empty())
        message += (path.empty() ? ": " : ". ") + systemText;
    return message;
}

} // namespace

Error::Error(std::string text, std::filesystem::path path, std::string systemText, int code, FileStage stage,
             int systemError)
    : std::runtime_error(joined(text, path, systemText)), text_(std::move(text)), path_(std::move(path)),
      systemText_(std::move(systemText)), code_(code), stage_(stage), systemError_(systemError)
{}

Error::Error(const std::string &text) : Error(text, {}, {}, 0, FileStage::Open, 0) {}

Error::Error(int code, FileStage stage, int systemError)
    : Error(ioErrorText(code), {}, {}, code, stage, systemError)
{
#ifndef _WIN32
    // ioErrorText joined the system's text to the number; it is kept apart here.
    if (code > kSystemErrorBase) {
        text_ = "I/O error " + std::to_string(code);
        systemText_ = systemErrorDescription(code - kSystemErrorBase);
    }
#endif
}

Error::Error(const std::string &text, const std::filesystem::path &path, const Error &cause)
    : Error(text, path,
            cause.systemError() != 0 ? systemErrorDescription(cause.systemError())
                                     : std::string(cause.what()),
            cause.code(), cause.stage(), cause.systemError())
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
