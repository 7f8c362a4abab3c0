#include "file_stamp.h"

#include "errors.h"
#include "file_metadata.h"
#include "safe_file.h"

#include <cstring>

namespace calend {

std::uint64_t contentHash(std::string_view bytes)
{
    // FNV-1a's constants over 8-byte words, then the tail byte by byte: the same
    // spread of values at several times the speed of one byte per step.
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t pos = 0;
    for (; pos + sizeof(std::uint64_t) <= bytes.size(); pos += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    for (; pos < bytes.size(); ++pos)
        hash = (hash ^ static_cast<unsigned char>(bytes[pos])) * kPrime;
    return hash ^ bytes.size();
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
