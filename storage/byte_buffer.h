// Bytes read from a file or built for a row: a buffer whose new bytes are left for
// the caller to fill, so a large file's bytes are written once, by the read itself
// (a std::string is zero-filled first, which costs about as much again).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace calend {

class ByteBuffer
{
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::string_view bytes);
    ByteBuffer(const ByteBuffer &other) : ByteBuffer(other.view()) {}
    ByteBuffer &operator=(const ByteBuffer &other);
    ByteBuffer(ByteBuffer &&) noexcept = default;
    ByteBuffer &operator=(ByteBuffer &&) noexcept = default;
    ~ByteBuffer() = default;

    char *data() { return bytes_.get(); }
    const char *data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {bytes_.get(), size_}; }

    // Keeps the first bytes; bytes added are unset until the caller writes them.
    void resize(std::size_t size);
    // Gives the memory back.
    void clear();

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace calend
