#pragma once

#include <QString>
#include <cstdint>

// The three number forms of the window's texts.
namespace NumberFormat {

// Error codes, error numbers, the level written at set-up: "5", "-12".
QString plainDecimal(int32_t value);
// Slider values in their text boxes: one blank before a non-negative number (" 5"), "-" before a
// negative one ("-512"); decimals only where the value is not whole (" 2.5").
QString signReserving(double value);
// The grab time: at least one digit, exactly two decimals, then "ms" (3.14159 gives "3.14ms").
QString grabTime(double milliseconds);

} // namespace NumberFormat
