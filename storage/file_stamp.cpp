#include "file_stamp.h"

#include "errors.h"
#include "file_metadata.h"
#include "safe_file.h"

namespace calend {

std::uint64_t contentHash(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<FileStamp> stampOf(const std::filesystem::path &file)
{
    if (!isRegularFile(file))
        return std::nullopt;
    try {
        return readStampedFile(file).stamp;
    } catch (const IoError &error) {
        if (error.code() == kFileNotFound) // gone since the check
            return std::nullopt;
        throw;
    }
}

bool fileChangedSince(const std::filesystem::path &file, const FileStamp &remembered)
{
    const std::optional<FileMetadata> now = regularFileMetadata(file);
    if (!now)
        return true;
    if (now->modifiedNs == remembered.modifiedNs && now->size == remembered.size)
        return false;
    const std::optional<FileStamp> stamp = stampOf(file);
    return !stamp || stamp->size != remembered.size || stamp->contentHash != remembered.contentHash;
}

} // namespace calend
