// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace zel {

// Bytes that are written once after they are allocated. Unlike a string's,
// they are not zeroed first, which for the bytes of a large file would cost a
// pass over memory that is about to be overwritten anyway.
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size)
        : m_bytes(std::make_unique_for_overwrite<char[]>(size)), m_size(size) {}
    explicit ByteBuffer(std::string_view bytes) : ByteBuffer(bytes.size()) {
        if (!bytes.empty()) {
            std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
        }
    }
    // A buffer moved from is empty.
    ByteBuffer(ByteBuffer&& other) noexcept
        : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0)) {}
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    char* data() { return m_bytes.get(); }
    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    std::string_view view() const { return std::string_view(m_bytes.get(), m_size); }
    // Keeps only the first `size` bytes, which must not be more than there are.
    void shrink(std::size_t size) { m_size = size; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
};

}  // namespace zel
