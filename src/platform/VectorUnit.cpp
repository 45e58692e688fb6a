/*
 * Asks the CPU about each feature once and keeps the answer in a function-local static.
 */
#include "VectorUnit.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {
// The attribute allows AVX in this function alone, so call it only after the CPU check.
__attribute__((target("avx"))) void zeroUpper() { _mm256_zeroupper(); }
} // namespace

bool VectorUnit::hasSsse3()
{
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3;
}

bool VectorUnit::hasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

void VectorUnit::clearUpperState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        zeroUpper();
}
#else
bool VectorUnit::hasSsse3() { return false; }
bool VectorUnit::hasAvx2() { return false; }
void VectorUnit::clearUpperState() { }
#endif
