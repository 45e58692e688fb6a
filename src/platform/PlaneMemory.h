#pragma once

#include <cstddef>

// Memory for the planes of frames. A plane of a large frame is written whole at every grab and read
// back by the displays some milliseconds later, after the thread slept: in 4 KiB pages a 2048 x 2048
// plane is a thousand TLB entries, all gone by then, and the walks cost more than the bytes (three
// times the time of the write, measured in a virtual machine). From kLargeFrom on, a plane therefore
// has a mapping of its own, aligned to 2 MiB and marked for transparent huge pages where the kernel
// gives them (where it does not, the plane is still a mapping of its own). Smaller planes come from
// the heap.
namespace PlaneMemory {

inline constexpr size_t kLargeFrom = size_t { 2 } << 20;

// Under AddressSanitizer every plane comes from the heap, so that a read or write past a plane's
// end is caught there as for any other buffer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMapsLargePlanes = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMapsLargePlanes = false;
#else
inline constexpr bool kMapsLargePlanes = true;
#endif
#else
inline constexpr bool kMapsLargePlanes = true;
#endif

// Bytes for a plane, as operator new gives them: never null, std::bad_alloc when none are left.
void* allocate(size_t bytes);
// Gives back what allocate(bytes) gave, with the same bytes.
void release(void* memory, size_t bytes) noexcept;

} // namespace PlaneMemory
