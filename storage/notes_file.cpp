/*
 * Reads and replaces the notes file, rewording a caught Error for the notes. A read also scans the
 * bytes for line ends other than CR LF and notes the answer in its report.
 */
#include "notes_file.h"

#include "errors.h"
#include "safe_file.h"

#include <cstring>

namespace calend {

bool hasOtherLineEnds(std::string_view bytes)
{
    const char *at = bytes.data();
    const char *end = at + bytes.size();
    while (at < end) {
        const auto *found =
            static_cast<const char *>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        // The search for an LF stops at the CR just found, so the LF of a pair is not taken for a
        // lone one. In "a\r\nb\n" the first pass skips the pair; the second finds an LF and no CR:
        // true.
        const char *lf = static_cast<const char *>(
            std::memchr(at, '\n', static_cast<std::size_t>((found != nullptr ? found : end) - at)));
        if (lf != nullptr || found == nullptr)
            return lf != nullptr; // an LF before the next CR (or with none left) stands alone
        if (found + 1 == end || found[1] != '\n')
            return true;
        at = found + 2;
    }
    return false;
}

NotesRead readNotesFile(const std::filesystem::path &file)
{
    try {
        StampedBytes read = readStampedFileDenyWrite(file);
        NotesRead notes{std::move(read.bytes), {}};
        notes.report.stamp = read.stamp;
        notes.report.lineEndsRewritten = hasOtherLineEnds(notes.bytes.view());
        return notes;
    } catch (const Error &error) {
        throw Error("Cannot open file ", file, error);
    }
}

Error notesWriteError(const std::filesystem::path &file, const Error &cause)
{
    // A full disk is told as the lists tell it.
    if (cause.code() == kDiskFull)
        return cause;
    // Tested after the full disk, which would otherwise be told as a stream error when met while
    // writing.
    if (cause.stage() == FileStage::Write)
        return Error("Stream write error");
    return Error("Cannot create file ", file, cause);
}

FileStamp writeNotesFile(const std::filesystem::path &file, std::string_view bytes)
{
    try {
        return replaceFileContents(file, bytes);
    } catch (const Error &error) {
        throw notesWriteError(file, error);
    }
}

} // namespace calend
