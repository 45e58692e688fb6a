#pragma once

#include <cstdint>

// The process's resident memory in bytes, from /proc/self/statm; 0 where that cannot be read.
int64_t residentBytes();
