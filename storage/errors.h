// Failures the user gets to see. An error ends the action it happens in and is
// shown in the program's error box.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace calend {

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

// The one error type. Its message is kept in parts, each in the encoding it comes
// in, so the error box can show every part with its real characters:
//   - the program's own text, Windows-1252 ("File not found", "Cannot open file ");
//   - the file it names, if any, as the file system spells it;
//   - the system's description of the failure, if any, in the locale's encoding.
// what() joins them (the path as UTF-8) for logs and tests:
//   text                                   "Grid index out of range"
//   text ": " system                       "I/O error 1005: Input/output error"
//   text '"' path '". ' system             "Cannot open file "/x/NOTAS.TXT". Permission denied"
class Error : public std::runtime_error
{
public:
    // A failure with a text of its own.
    explicit Error(const std::string &text);
    // An input/output failure: the text for `code` (ioErrorText); outside Windows a code
    // from kSystemErrorBase on also carries the system's description of its errno.
    Error(int code, FileStage stage, int systemError = 0);
    // `cause` told as "<text>"<path>". <the system's description of the cause>".
    Error(const std::string &text, const std::filesystem::path &path, const Error &cause);

    // The runtime number (table above), 0 when the failure is not an input/output one.
    int code() const { return code_; }
    FileStage stage() const { return stage_; }
    // The operating system's own error number behind the failure, 0 when there is none.
    int systemError() const { return systemError_; }

    const std::string &text() const { return text_; }
    // Empty when the message names no file.
    const std::filesystem::path &path() const { return path_; }
    const std::string &systemText() const { return systemText_; }

private:
    Error(std::string text, std::filesystem::path path, std::string systemText, int code, FileStage stage,
          int systemError);

    std::string text_;
    std::filesystem::path path_;
    std::string systemText_;
    int code_ = 0;
    FileStage stage_ = FileStage::Open;
    int systemError_ = 0;
};

// Outside Windows, an errno value with no fixed text of its own is numbered from here,
// so it can never be taken for one of the fixed numbers above (EIO is 5, EINTR is 4 on
// Linux). Windows numbers are not moved: there it names no range.
inline constexpr int kSystemErrorBase = 1000;

// "File not found", "Disk full", ... or "I/O error <code>" (Windows numbers are the
// classic ones as they stand: "I/O error 32"). Outside Windows, a number from
// kSystemErrorBase on also carries the system's text of the errno behind it:
// "I/O error 1005: Input/output error".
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
