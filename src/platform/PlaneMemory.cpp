#include "PlaneMemory.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePage = size_t { 2 } << 20;

size_t pageRounded(size_t bytes)
{
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

namespace PlaneMemory {

void* allocate(size_t bytes)
{
    if (!kMapsLargePlanes || bytes < kLargeFrom)
        return ::operator new(bytes);
    const size_t mapped = pageRounded(bytes);
    if (mapped > SIZE_MAX - kHugePage)
        throw std::bad_alloc();
    // Map a huge page more than needed, keep the aligned part and give back the rest.
    const size_t reserved = mapped + kHugePage;
    void* const memory = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    auto* const start = static_cast<char*>(memory);
    const size_t head = (kHugePage - reinterpret_cast<uintptr_t>(start) % kHugePage) % kHugePage;
    char* const aligned = start + head;
    if (head > 0)
        munmap(start, head);
    if (const size_t tail = reserved - head - mapped; tail > 0)
        munmap(aligned + mapped, tail);
    // A kernel without transparent huge pages refuses the advice; the plane works the same.
    madvise(aligned, mapped, MADV_HUGEPAGE);
    return aligned;
}

void release(void* memory, size_t bytes) noexcept
{
    if (memory == nullptr)
        return;
    if (!kMapsLargePlanes || bytes < kLargeFrom)
        ::operator delete(memory);
    else
        munmap(memory, pageRounded(bytes));
}

} // namespace PlaneMemory
