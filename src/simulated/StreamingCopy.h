#pragma once

#include <cstddef>
#include <cstdint>

// Copies into memory that is not read again soon with stores that go around the caches: a large
// frame written once per grab and read back in part only (the display's visible samples) is
// written at the memory's speed without first reading every line of it into the cache, and without
// pushing out what the cache held. The bytes before the first 16-byte boundary and after the last
// go through plain stores. fence() orders every streamed store before the stores that follow it;
// it ends each frame, before the frame is handed on.
namespace StreamingCopy {
void copy(uint8_t* destination, const uint8_t* source, size_t count);
void fence();
} // namespace StreamingCopy
