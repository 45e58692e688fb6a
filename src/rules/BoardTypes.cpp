/*
 * Fixed answers per board type; a new type needs an entry in both functions.
 */
#include "BoardTypes.h"

namespace BoardTypes {

bool isAccepted(int32_t boardType) { return boardType == 6 || boardType == 7; }

int32_t channelCount(int32_t boardType)
{
    if (boardType == 6)
        return 4;
    if (boardType == 7)
        return 2;
    return 0;
}

} // namespace BoardTypes
