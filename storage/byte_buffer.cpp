/*
 * Manages a block of characters whose capacity may exceed its size, so shrinking and growing again
 * within it moves nothing.
 */
#include "byte_buffer.h"

#include <algorithm>
#include <cstring>

namespace calend {

ByteBuffer::ByteBuffer(std::string_view bytes)
{
    resize(bytes.size());
    if (!bytes.empty())
        std::memcpy(bytes_.get(), bytes.data(), bytes.size());
}

ByteBuffer &ByteBuffer::operator=(const ByteBuffer &other)
{
    // The copy is complete before the old bytes go, so a failed allocation leaves this buffer
    // unchanged.
    if (this != &other)
        *this = ByteBuffer(other);
    return *this;
}

void ByteBuffer::resize(std::size_t size)
{
    if (size > capacity_) {
        // Growing twofold at least, for a file that grows while it is read.
        const std::size_t capacity = std::max(size, capacity_ * 2);
        std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(capacity);
        // An empty buffer may have a null pointer, which memcpy must not be given.
        if (size_ != 0)
            std::memcpy(grown.get(), bytes_.get(), size_);
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }
    size_ = size;
}

void ByteBuffer::clear()
{
    bytes_.reset();
    size_ = 0;
    capacity_ = 0;
}

} // namespace calend
