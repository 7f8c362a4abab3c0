// Whole-file reads and writes. A write never destroys the saved copy: the bytes go
// to a new file beside the old one, which replaces it only once complete and flushed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace calend {

// Throws IoError (stage Open or Read).
std::string readFileBytes(const std::filesystem::path &file);

// Throws IoError: stage Create when the new file cannot be made (or cannot replace the
// old one), Write when the disk takes fewer bytes than written, Close on flush failure.
// On any failure the old file is left as it was and no temporary file stays behind.
void replaceFileContents(const std::filesystem::path &file, std::string_view bytes);

} // namespace calend
