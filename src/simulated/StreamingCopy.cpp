/*
 * Splits a copy at the destination's 16-byte boundaries; without SSE2 it is one memcpy and fence
 * does nothing.
 */
#include "StreamingCopy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace StreamingCopy {

void copy(uint8_t* destination, const uint8_t* source, size_t count)
{
#if defined(__SSE2__)
    // Streamed stores need an aligned destination. At 5 bytes past a boundary head is 11, so 40
    // bytes go as 11, 16 and 13.
    const size_t head = (16 - reinterpret_cast<uintptr_t>(destination) % 16) % 16;
    if (count < head + 16) {
        std::memcpy(destination, source, count);
        return;
    }
    std::memcpy(destination, source, head);
    size_t done = head;
    for (; done + 16 <= count; done += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(destination + done),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + done)));
    std::memcpy(destination + done, source + done, count - done);
#else
    std::memcpy(destination, source, count);
#endif
}

void fence()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace StreamingCopy
