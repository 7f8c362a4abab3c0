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

// "File not found", "Disk full", ... or "I/O error <code>".
std::string ioErrorText(int code);

// Maps an operating system error number (errno, or GetLastError on Windows) to the
// runtime number of the table above, given the step that failed.
int ioCodeFromSystemError(int systemError, FileStage stage);

// The operating system's description of an error number, without trailing blanks,
// line breaks or full stops.
std::string systemErrorDescription(int systemError);

// Throws Error("Grid index out of range").
[[noreturn]] void throwGridIndexOutOfRange();

} // namespace calend
