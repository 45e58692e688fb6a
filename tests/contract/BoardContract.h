#pragma once

#include "BoardFactory.h"
#include "BoardRig.h"

#include <gtest/gtest.h>
#include <string>

// The row's name as a test's row name.
struct BoardName {
    std::string operator()(const ::testing::TestParamInfo<BoardUnderTest>& info) const
    {
        return info.param.name;
    }
};
