/*
 * Compares three number formats with exact strings: a blank or minus in front, two decimals with a
 * unit, and bare digits. The first two share FormatCase rows but have a fixture class each, so
 * each suite runs over its own rows.
 */
#include "NumberFormat.h"

#include <gtest/gtest.h>
#include <ostream>

struct FormatCase {
    double value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its value instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& os, const FormatCase& c) { return os << c.value; }

class SignReserving : public ::testing::TestWithParam<FormatCase> { };

// A missing blank before non-negative values, or decimals on whole values, breaks the text boxes.
TEST_P(SignReserving, Formats)
{
    EXPECT_EQ(NumberFormat::signReserving(GetParam().value).toStdString(), GetParam().expected);
}

// 2147483.647 needs ten significant digits; a default of six would turn it into exponent form.
INSTANTIATE_TEST_SUITE_P(Values, SignReserving,
    ::testing::Values(FormatCase { 5, " 5" }, FormatCase { 128, " 128" }, FormatCase { 0, " 0" },
        FormatCase { -12, "-12" }, FormatCase { -512, "-512" }, FormatCase { 2.5, " 2.5" },
        FormatCase { 3.5, " 3.5" }, FormatCase { 250, " 250" }, FormatCase { 2147483.647, " 2147483.647" },
        FormatCase { -2147483.648, "-2147483.648" }));

class GrabTime : public ::testing::TestWithParam<FormatCase> { };

TEST_P(GrabTime, TwoDecimalsAndMs)
{
    EXPECT_EQ(NumberFormat::grabTime(GetParam().value).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, GrabTime,
    ::testing::Values(FormatCase { 3.14159, "3.14ms" }, FormatCase { 0.5, "0.50ms" },
        FormatCase { 250, "250.00ms" }, FormatCase { 0, "0.00ms" }, FormatCase { 8.5, "8.50ms" },
        FormatCase { 1234567.891, "1234567.89ms" }));

TEST(PlainDecimal, NoBlankMinusForNegative)
{
    EXPECT_EQ(NumberFormat::plainDecimal(128), QStringLiteral("128"));
    EXPECT_EQ(NumberFormat::plainDecimal(-5), QStringLiteral("-5"));
    // The lowest value has no positive counterpart in 32 bits, so negating it before formatting
    // would overflow.
    EXPECT_EQ(NumberFormat::plainDecimal(INT32_MIN), QStringLiteral("-2147483648"));
}
