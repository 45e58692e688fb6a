#pragma once

#include "PlaneMemory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// The allocator of a frame's planes: PlaneMemory's memory, for any element type.
template <typename T> struct PlaneAllocator {
    using value_type = T;

    PlaneAllocator() = default;
    template <typename U>
    PlaneAllocator(const PlaneAllocator<U>& /*other*/) noexcept // NOLINT(google-explicit-constructor)
    {
    }

    T* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(PlaneMemory::allocate(count * sizeof(T)));
    }
    void deallocate(T* memory, size_t count) noexcept { PlaneMemory::release(memory, count * sizeof(T)); }

    template <typename U> bool operator==(const PlaneAllocator<U>& /*other*/) const noexcept { return true; }
};

// The bytes of one plane.
using PlaneBytes = std::vector<uint8_t, PlaneAllocator<uint8_t>>;
