#include "notes_file.h"

#include "errors.h"
#include "safe_file.h"

namespace calend {

NotesRead readNotesFile(const std::filesystem::path &file)
{
    try {
        StampedBytes read = readStampedFileDenyWrite(file);
        NotesRead notes{std::move(read.bytes), {}};
        notes.report.stamp = read.stamp;
        return notes;
    } catch (const Error &error) {
        throw Error("Cannot open file ", file, error);
    }
}

FileStamp writeNotesFile(const std::filesystem::path &file, std::string_view bytes)
{
    try {
        return replaceFileContents(file, bytes);
    } catch (const Error &error) {
        if (error.stage() == FileStage::Write)
            throw Error("Stream write error");
        throw Error("Cannot create file ", file, error);
    }
}

} // namespace calend
