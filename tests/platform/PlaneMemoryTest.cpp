#include "PlaneMemory.h"
#include "PlaneAllocator.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <sstream>
#include <string>

namespace {

constexpr uintptr_t kHugePage = uintptr_t { 2 } << 20;
constexpr size_t kPage = 4096;

// The mapping of this process that begins at `start`, as /proc/self/smaps gives it: its length
// (0 when no mapping begins there) and whether the kernel may back it with huge pages.
struct Mapping {
    size_t length = 0;
    bool hugePagesAllowed = false;
};

Mapping mappingAt(const void* start)
{
    std::ifstream smaps("/proc/self/smaps");
    Mapping found;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0;
        uintptr_t to = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> from >> dash >> to && dash == '-') {
            if (inside)
                break;
            inside = from == reinterpret_cast<uintptr_t>(start);
            if (inside)
                found.length = to - from;
        } else if (inside && line.rfind("THPeligible:", 0) == 0) {
            found.hugePagesAllowed = line.find('1') != std::string::npos;
        }
    }
    return found;
}

// The bytes of address space the process has mapped.
size_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

bool kernelGivesHugePages()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

// Catches a large plane left on the heap or misaligned (no huge page fits it), a mapping that
// keeps the excess it was cut from or loses part of the plane, one left behind on release, and
// small planes sent to a mapping each.
TEST(PlaneMemory, LargePlanesAreMappingsOfTheirOwnAlignedToHugePages)
{
    struct Case {
        size_t bytes;
        bool mapped;
    };
    const Case cases[] = {
        { 1, false },
        { size_t { 640 } * 480, false },
        { PlaneMemory::kLargeFrom - 1, false },
        { PlaneMemory::kLargeFrom, true },
        { size_t { 2048 } * 2048, true },
        { size_t { 1920 } * 1080, false },
        { 3 * PlaneMemory::kLargeFrom + 1, true },
        { size_t { 4096 } * 4096 + 17, true },
    };
    if (!PlaneMemory::kMapsLargePlanes)
        GTEST_SKIP() << "under AddressSanitizer every plane is on the heap";
    const bool huge = kernelGivesHugePages();
    for (const Case& c : cases) {
        const size_t before = mappedBytes();
        auto* plane = static_cast<uint8_t*>(PlaneMemory::allocate(c.bytes));
        ASSERT_NE(plane, nullptr) << c.bytes;
        std::memset(plane, 0xa5, c.bytes);
        EXPECT_EQ(plane[c.bytes - 1], 0xa5) << c.bytes;
        const Mapping mapping = mappingAt(plane);
        if (c.mapped) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(plane) % kHugePage, 0U) << c.bytes;
            EXPECT_EQ(mapping.length, (c.bytes + kPage - 1) / kPage * kPage) << c.bytes;
            EXPECT_EQ(mappedBytes() - before, mapping.length) << c.bytes << ": more is kept than the plane";
            if (huge) {
                EXPECT_TRUE(mapping.hugePagesAllowed) << c.bytes;
            }
        } else {
            EXPECT_EQ(mapping.length, 0U) << c.bytes << " bytes should come from the heap";
        }
        PlaneMemory::release(plane, c.bytes);
        if (c.mapped) {
            EXPECT_EQ(mappedBytes(), before) << c.bytes << " bytes are still mapped";
        }
    }
}

// Catches a size whose rounding wraps around, and an element count whose bytes do.
TEST(PlaneMemory, ImpossibleSizesAreRefusedAsOperatorNewRefusesThem)
{
    if (PlaneMemory::kMapsLargePlanes) {
        EXPECT_THROW(PlaneMemory::allocate(std::numeric_limits<size_t>::max() - kPage), std::bad_alloc);
    }
    PlaneAllocator<uint32_t> words;
    EXPECT_THROW(words.allocate(std::numeric_limits<size_t>::max() / 2), std::bad_array_new_length);
}

// A frame's plane grows from a small frame to a large one and back, as a board changes size:
// the levels stay, and each step gives back what it took (the sanitizers check the heap's side).
TEST(PlaneMemory, APlaneKeepsItsLevelsWhileItGrowsAndShrinksAcrossTheThreshold)
{
    PlaneBytes plane(size_t { 640 } * 480, 7);
    plane.back() = 9;
    plane.resize(size_t { 2048 } * 2048, 3);
    if (PlaneMemory::kMapsLargePlanes) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(plane.data()) % kHugePage, 0U);
    }
    EXPECT_EQ(plane[0], 7);
    EXPECT_EQ(plane[size_t { 640 } * 480 - 1], 9);
    EXPECT_EQ(plane.back(), 3);
    plane.resize(16);
    plane.shrink_to_fit();
    EXPECT_EQ(plane, (PlaneBytes { 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 }));
    const PlaneBytes copy(size_t { 2048 } * 2048, 5);
    plane = copy;
    EXPECT_EQ(plane, copy);
    EXPECT_NE(plane.data(), copy.data());
}

} // namespace
