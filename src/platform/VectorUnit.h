#pragma once

// The CPU's vector unit, as the hot loops find it. The build assumes only the x86-64 baseline
// (SSE2); the loops that use more ask here at run time. Elsewhere than on x86 every answer is no.
namespace VectorUnit {

bool hasSsse3();
bool hasAvx2();

// Marks the upper halves of the vector registers unused (vzeroupper) where the CPU has AVX; does
// nothing elsewhere. Qt's fills and blends run AVX2 code that leaves them in use, and then the
// SSE code our compiler emits for the x86-64 baseline runs two to three times slower on some
// CPUs (measured on AMD Zen 5), until something clears them. A loop over a frame calls this first.
void clearUpperState();

} // namespace VectorUnit
