#include "file_stamp.h"

#include "errors.h"
#include "file_metadata.h"
#include "safe_file.h"

// The hash is compiled in from the header: no library to ship or load.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace calend {

#ifdef CALEND_HASH_AVX2
std::uint64_t contentHashAvx2(std::string_view bytes); // content_hash_avx2.cpp
#endif

std::uint64_t contentHash(std::string_view bytes)
{
#ifdef CALEND_HASH_AVX2
    // Twice the speed where the processor has AVX2; the value is the same.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return contentHashAvx2(bytes);
#endif
    return XXH3_64bits(bytes.data(), bytes.size());
}

std::optional<FileStamp> stampOf(const std::filesystem::path &file)
{
    if (!isRegularFile(file))
        return std::nullopt;
    try {
        return readStampedFile(file).stamp;
    } catch (const Error &error) {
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
