/*
 * Builds the errors the user sees and the texts for runtime numbers. The public constructors all
 * end in the private one, which joins the parts for what() and also keeps each part in its own
 * field. Numbers without a fixed text get a generic one, to which the platform's description is
 * added when it has one.
 */
#include "errors.h"

#include "platform.h"

#include <utility>

namespace calend {

namespace platform {

// The error box adds its own full stop, and system texts often end in one or a line break.
std::string withoutTrailingStops(std::string text)
{
    // The empty check must come first: a text made only of these characters shrinks to nothing,
    // and back() on an empty string is undefined.
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace platform

namespace {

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

// The base class is initialised before the members, so joined() reads the parts while they are
// still intact; only then are they moved into the fields.
Error::Error(std::string text, std::filesystem::path path, std::string systemText, int code, FileStage stage,
             int systemError)
    : std::runtime_error(joined(text, path, systemText)), text_(std::move(text)), path_(std::move(path)),
      systemText_(std::move(systemText)), code_(code), stage_(stage), systemError_(systemError)
{}

Error::Error(const std::string &text) : Error(text, {}, {}, 0, FileStage::Open, 0) {}

Error::Error(int code, FileStage stage, int systemError)
    : Error(ioErrorText(code), {}, {}, code, stage, systemError)
{
    // ioErrorText joined the system's text to the number; it is kept apart here.
    if (std::string systemText = platform::systemTextOfCode(code); !systemText.empty()) {
        // Only the fields are split: for code 1005 what() stays "I/O error 1005: Input/output
        // error", while text_ becomes "I/O error 1005".
        text_ = "I/O error " + std::to_string(code);
        systemText_ = std::move(systemText);
    }
}

// A cause without a system error number lends its whole message as the description. Its code and
// stage are carried over, so callers can still test code() on the wrapped error.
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
    if (const std::string systemText = platform::systemTextOfCode(code); !systemText.empty())
        text += ": " + systemText;
    return text;
}

void throwGridIndexOutOfRange()
{
    throw Error("Grid index out of range");
}

} // namespace calend
