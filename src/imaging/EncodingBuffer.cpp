/*
 * Keeps one image's encoded bytes in a growable block, where reads and writes copy at QIODevice's
 * current position, restart() begins each image and reserve() replaces the block only when it is
 * too small.
 */
#include "EncodingBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

EncodingBuffer::EncodingBuffer() = default;

EncodingBuffer::~EncodingBuffer() = default;

void EncodingBuffer::restart(size_t expected)
{
    if (isOpen())
        close();
    // Zeroed before reserve(), which copies m_size bytes, so the previous image is not carried
    // into a larger block.
    m_size = 0;
    reserve(expected);
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

qint64 EncodingBuffer::readData(char* data, qint64 maxSize)
{
    const auto at = static_cast<size_t>(pos());
    const size_t count = at >= m_size ? 0 : std::min(m_size - at, static_cast<size_t>(maxSize));
    if (count > 0)
        std::memcpy(data, m_data.get() + at, count);
    return static_cast<qint64>(count);
}

qint64 EncodingBuffer::writeData(const char* data, qint64 size)
{
    const auto at = static_cast<size_t>(pos());
    const auto count = static_cast<size_t>(size);
    // Doubling spares a run of small appends a copy each: with 8192 bytes held, a write ending at
    // 8200 asks for 16384.
    if (at + count > m_capacity)
        reserve(std::max(at + count, 2 * m_capacity));
    // A seek past the end leaves a gap, which holds zeros as a file's would.
    if (at > m_size)
        std::memset(m_data.get() + m_size, 0, at - m_size);
    std::memcpy(m_data.get() + at, data, count);
    m_size = std::max(m_size, at + count);
    return size;
}

void EncodingBuffer::reserve(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    // aligned_alloc expects a size that is a multiple of the alignment, so 5000 becomes 8192.
    const size_t rounded = (capacity + kAlignment - 1) / kAlignment * kAlignment;
    auto* memory = static_cast<char*>(std::aligned_alloc(kAlignment, rounded));
    if (!memory)
        throw std::bad_alloc();
    if (m_size > 0)
        std::memcpy(memory, m_data.get(), m_size);
    m_data.reset(memory);
    m_capacity = rounded;
}
