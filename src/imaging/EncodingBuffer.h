#pragma once

#include <QIODevice>
#include <cstddef>
#include <cstdlib>
#include <memory>

// The bytes of one encoded image file, in memory aligned for a direct write (AtomicFile) and kept
// from one image to the next: a series' large files then reuse the same pages, which are already
// there, instead of a fresh buffer per file whose pages the kernel must first zero.
// Random access, as some image writers seek back to fill in a header.
class EncodingBuffer : public QIODevice {
public:
    // What the start of the bytes is aligned to: a multiple of any disk's logical block.
    static constexpr size_t kAlignment = 4096;

    EncodingBuffer();
    ~EncodingBuffer() override;
    EncodingBuffer(const EncodingBuffer&) = delete;
    EncodingBuffer& operator=(const EncodingBuffer&) = delete;

    // Empties it and opens it for the next image, with room for at least `expected` bytes; the
    // memory it has is kept.
    void restart(size_t expected);

    const char* data() const { return m_data.get(); }
    size_t byteCount() const { return m_size; }
    // The memory it holds, for the tests that it is reused.
    size_t capacity() const { return m_capacity; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(m_size); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void reserve(size_t capacity);

    struct Free {
        void operator()(char* memory) const { std::free(memory); }
    };
    std::unique_ptr<char, Free> m_data;
    size_t m_capacity = 0;
    size_t m_size = 0;
};
