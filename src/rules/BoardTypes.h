#pragma once

#include <cstdint>

// The board types the window and lumograb accept, and how many channels each has.
namespace BoardTypes {

// True for the two board types the application knows (6 and 7).
bool isAccepted(int32_t boardType);
// 4 for board type 6, 2 for board type 7, 0 for any other.
int32_t channelCount(int32_t boardType);

} // namespace BoardTypes
