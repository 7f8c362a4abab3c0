#include "file_stamp.h"

#include "errors.h"
#include "file_metadata.h"
#include "safe_file.h"

#include <cstring>

namespace calend {

std::uint64_t contentHash(std::string_view bytes)
{
    // FNV-1a's constants over 8-byte words in four independent lanes (so the
    // multiplications overlap), then the tail byte by byte: about the speed of
    // reading the bytes, with the spread of values FNV-1a gives.
    constexpr std::uint64_t kPrime = 1099511628211ull;
    constexpr std::uint64_t kBasis = 14695981039346656037ull;
    std::uint64_t lanes[4] = {kBasis, kBasis ^ 1, kBasis ^ 2, kBasis ^ 3};
    const char *data = bytes.data();
    std::size_t pos = 0;
    for (; pos + 4 * sizeof(std::uint64_t) <= bytes.size(); pos += 4 * sizeof(std::uint64_t)) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, data + pos + lane * sizeof word, sizeof word);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    std::uint64_t hash = kBasis;
    for (const std::uint64_t lane : lanes) {
        hash = (hash ^ lane) * kPrime;
        hash ^= hash >> 29;
    }
    for (; pos < bytes.size(); ++pos)
        hash = (hash ^ static_cast<unsigned char>(data[pos])) * kPrime;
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
