/*
 * Builds a GoogleTest name from a row's fault text by keeping letters and digits and capitalising
 * the first after each gap: "a NUL byte" becomes "ANULByte".
 */
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A table row's test name from its one-line fault description.
struct FaultName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        std::string name;
        // Starts true so that the first letter is capitalised too.
        bool upper = true;
        for (const char* c = info.param.fault; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    }
};
