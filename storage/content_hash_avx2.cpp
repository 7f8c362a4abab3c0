// contentHash() with 256-bit vectors, for processors that have them (file_stamp.cpp
// picks it at run time). XXH3 gives the same value whichever vectors compute it.
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <cstdint>
#include <string_view>
#include <xxhash.h>

namespace calend {

std::uint64_t contentHashAvx2(std::string_view bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}

} // namespace calend
