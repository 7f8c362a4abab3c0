// Errors as POSIX systems number and describe them.
#include "errors.h"
#include "platform.h"

#include <cerrno>
#include <cstring>

namespace calend {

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
    // The error box adds its own full stop.
    return platform::withoutTrailingStops(std::strerror(systemError));
}

namespace platform {

int fileExistsError()
{
    return EEXIST;
}

std::string systemTextOfCode(int code)
{
    return code > kSystemErrorBase ? systemErrorDescription(code - kSystemErrorBase) : std::string();
}

} // namespace platform

} // namespace calend
