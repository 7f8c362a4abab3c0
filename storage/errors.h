// Failures the user gets to see. An error ends the action it happens in and is
// shown in the program's error box; messages are Windows-1252 text.
#pragma once

#include <stdexcept>
#include <string>

namespace calend {

class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// An error whose message is UTF-8 rather than Windows-1252: it names a path, which
// is shown with its real characters even where the code page cannot hold them.
class Utf8Error : public Error
{
public:
    using Error::Error;
};

// The classic runtime numbers of the text-file routines.
enum IoCode : int
{
    kFileNotFound = 2,
    kInvalidFilename = 3,
    kTooManyOpenFiles = 4,
    kFileAccessDenied = 5,
    kReadBeyondEnd = 100,
    kDiskFull = 101,
    kInvalidNumericInput = 106,
};

// Which step of a file operation failed; decides how an OS error is numbered
// (a missing path is "File not found" when reading, "Invalid filename" when creating).
enum class FileStage
{
    Open,
    Create,
    Read,
    Write,
    Close
};

// A table-file input/output failure. what() is the message for `code`.
class IoError : public Error
{
public:
    IoError(int code, FileStage stage, int systemError = 0);

    int code() const { return code_; }
    FileStage stage() const { return stage_; }
    // The operating system's own error number behind the failure, 0 when there is none.
    int systemError() const { return systemError_; }

private:
    int code_;
    FileStage stage_;
    int systemError_;
};

#ifndef _WIN32
// An errno value with no fixed text of its own is numbered from here, so it can never
// be taken for one of the fixed numbers above (EIO is 5, EINTR is 4 on Linux).
inline constexpr int kSystemErrorBase = 1000;
#endif

// "File not found", "Disk full", ... or "I/O error <code>". Outside Windows, a number
// from kSystemErrorBase on also carries the system's text of the errno behind it:
// "I/O error 1005: Input/output error". Windows numbers are the classic ones as they
// stand: "I/O error 32".
std::string ioErrorText(int code);

// Maps an operating system error number (errno, or GetLastError on Windows) to the
// runtime number of the table above, given the step that failed. Any other errno
// becomes kSystemErrorBase + errno; GetLastError numbers stay as they are.
int ioCodeFromSystemError(int systemError, FileStage stage);

// The operating system's description of an error number, without trailing blanks,
// line breaks or full stops.
std::string systemErrorDescription(int systemError);

// Throws Error("Grid index out of range").
[[noreturn]] void throwGridIndexOutOfRange();

} // namespace calend
