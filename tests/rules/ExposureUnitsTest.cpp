#include "ExposureUnits.h"

#include <gtest/gtest.h>

struct ExposureCase {
    int32_t microseconds;
    int32_t slider;
    const char* text;
};

class Exposure : public ::testing::TestWithParam<ExposureCase> { };

// Truncating or rounding half up instead of half to even, or losing the decimals in the text.
TEST_P(Exposure, SliderAndText)
{
    EXPECT_EQ(exposureSliderValue(GetParam().microseconds), GetParam().slider);
    EXPECT_EQ(exposureText(GetParam().microseconds).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, Exposure,
    ::testing::Values(ExposureCase { 5000, 5, " 5" }, ExposureCase { 2500, 2, " 2.5" },
        ExposureCase { 3500, 4, " 3.5" }, ExposureCase { 1499, 1, " 1.499" },
        ExposureCase { 250000, 250, " 250" }, ExposureCase { 0, 0, " 0" }, ExposureCase { -2500, -2, "-2.5" },
        ExposureCase { 999, 1, " 0.999" }));
