// The notes file: plain Windows-1252 text, no counts and no separators. Its errors
// name the file, as the notes have always reported them.
#pragma once

#include "byte_buffer.h"
#include "errors.h"
#include "load_report.h"

#include <filesystem>
#include <string_view>

namespace calend {

struct NotesRead
{
    ByteBuffer bytes;
    // A plain text is taken whole; its lone CRs or LFs come back as CR LF at the save
    // (lineEndsRewritten), so the file is kept before that save.
    LoadReport report;
};

// Reads the notes while letting other programs read but not write the file. Throws
// Error "Cannot open file "<path>". <the system's reason>".
NotesRead readNotesFile(const std::filesystem::path &file);

// Whether `bytes` hold a line end other than CR LF (a CR or an LF alone).
bool hasOtherLineEnds(std::string_view bytes);

// Replaces the notes file (replaceFileContents). Throws Error (notesWriteError).
FileStamp writeNotesFile(const std::filesystem::path &file, std::string_view bytes);

// What a failed save of the notes tells: "Disk full" as for every file, "Stream write
// error" for another failure while writing, otherwise "Cannot create file "<path>".
// <the system's reason>".
Error notesWriteError(const std::filesystem::path &file, const Error &cause);

} // namespace calend
