// What the file system says of a file without reading it; the platform's part of
// file stamps, defined beside the platform's file access.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace calend {

struct FileMetadata
{
    std::int64_t modifiedNs = 0;
    std::uint64_t size = 0;
};

// nullopt when there is no regular file at `file` (following links).
std::optional<FileMetadata> regularFileMetadata(const std::filesystem::path &file);

} // namespace calend
