/*
 * Pins the accepted board types to 6 and 7, with four and two channels, and refuses neighbours
 * like 5 and 8.
 */
#include "BoardTypes.h"

#include <gtest/gtest.h>

TEST(BoardType, OnlySixAndSevenAreAccepted)
{
    for (int32_t type : { -1, 0, 1, 5, 8, 67 })
        EXPECT_FALSE(BoardTypes::isAccepted(type)) << type;
    EXPECT_TRUE(BoardTypes::isAccepted(6));
    EXPECT_TRUE(BoardTypes::isAccepted(7));
    EXPECT_EQ(BoardTypes::channelCount(6), 4);
    EXPECT_EQ(BoardTypes::channelCount(7), 2);
}
