// What a page knows of the file it loaded or saved, to tell later whether another
// program has changed the file since (and ask before overwriting it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace calend {

struct FileStamp
{
    std::int64_t modifiedNs = 0; // last modification, nanoseconds of the file system's clock
    std::uint64_t size = 0;
    std::uint64_t contentHash = 0; // contentHash() of the bytes

    bool operator==(const FileStamp &) const = default;
};

// A 64-bit hash of the bytes (XXH3): at about the speed memory delivers them, and
// enough to tell two versions of a file apart.
std::uint64_t contentHash(std::string_view bytes);

// The stamp of `file` as it is now (the file is read whole); nullopt when there is
// no regular file there. Throws Error when the file is there but cannot be read.
std::optional<FileStamp> stampOf(const std::filesystem::path &file);

// The stamp of what was just read or written comes with it: readStampedFile() and the
// return value of replaceFileContents() (safe_file.h), taken from the same open file.

// Whether `file` no longer holds what `remembered` describes: it is gone, or its
// contents differ. The same size and time count as unchanged without reading the
// file; a file only touched, or written again with the same bytes, is unchanged too.
bool fileChangedSince(const std::filesystem::path &file, const FileStamp &remembered);

} // namespace calend
