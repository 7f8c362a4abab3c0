// The notes file: plain Windows-1252 text, no counts and no separators. Its errors
// name the file, as the notes have always reported them.
#pragma once

#include "byte_buffer.h"
#include "load_report.h"

#include <filesystem>
#include <string_view>

namespace calend {

struct NotesRead
{
    ByteBuffer bytes;
    LoadReport report; // a plain text is always taken whole
};

// Reads the notes while letting other programs read but not write the file. Throws
// Error "Cannot open file "<path>". <the system's reason>".
NotesRead readNotesFile(const std::filesystem::path &file);

// Replaces the notes file (replaceFileContents). Throws Error "Stream write error" when
// the disk takes fewer bytes than written, otherwise "Cannot create file "<path>".
// <the system's reason>".
FileStamp writeNotesFile(const std::filesystem::path &file, std::string_view bytes);

} // namespace calend
