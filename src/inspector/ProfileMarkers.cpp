/*
 * Reads levels at marker columns and compares them; a column past the end of the row stays set but
 * yields no level until a long enough row comes.
 */
#include "ProfileMarkers.h"

#include <cstdlib>

std::optional<uint8_t> ProfileMarkers::levelAt(
    const std::vector<uint8_t>& profile, std::optional<int32_t> column)
{
    if (!column || *column < 0 || static_cast<size_t>(*column) >= profile.size())
        return std::nullopt;
    return profile[static_cast<size_t>(*column)];
}

std::optional<ProfileMarkers::Measure> ProfileMarkers::measure(const std::vector<uint8_t>& profile) const
{
    const auto atA = levelAt(profile, a);
    const auto atB = levelAt(profile, b);
    if (!atA || !atB)
        return std::nullopt;
    // A at 10 with level 200 and B at 4 with level 50 give distance 6 and difference -150.
    return Measure { std::abs(*b - *a), static_cast<int32_t>(*atB) - static_cast<int32_t>(*atA) };
}
