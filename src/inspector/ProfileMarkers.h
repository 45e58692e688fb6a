#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The two markers on the A-scope row's profile, as image columns: the distance between them and
// the level difference from A to B.
struct ProfileMarkers {
    enum class Which { A, B };

    struct Measure {
        // Pixels from A to B, never negative.
        int32_t distance = 0;
        // The level at B less the level at A, -255..255.
        int32_t levelDifference = 0;
    };

    std::optional<int32_t> a;
    std::optional<int32_t> b;

    void place(Which which, int32_t column) { (which == Which::A ? a : b) = column; }
    // The level under a marker; none when it is not set or lies past the row (a narrower frame).
    static std::optional<uint8_t> levelAt(const std::vector<uint8_t>& profile, std::optional<int32_t> column);
    // Both markers on the row, or none.
    std::optional<Measure> measure(const std::vector<uint8_t>& profile) const;

    bool operator==(const ProfileMarkers&) const = default;
};
