#include "TestPatternGenerator.h"
#include "Binarizer.h"
#include "LevelTable.h"
#include "PackedBits.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

uint64_t fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The raw pattern, pinned pixel for pixel by hashes of the planes as the board has always drawn
// them (frames 0, 77 and 999999): catches any change of gradient, motion, bar, digit or counter,
// at a plain size, odd sizes, one narrower than the counter and one taller than wide. Rows streamed
// out around the cache (what large frames get) must give the same planes, at every alignment.
TEST(TestPatternGenerator, DrawsEveryChannelExactlyAsBefore)
{
    struct Case {
        int32_t width;
        int32_t height;
        int channel;
        std::array<uint64_t, 3> hashes;
    };
    const Case cases[] = {
        { 640, 480, 0, { 0xf07be018b259b58full, 0xa978b33757879d40ull, 0xa2f57a8d1d7eb432ull } },
        { 640, 480, 1, { 0xc1c898c84bd45a70ull, 0x666246190db22df7ull, 0x3abf6ec6b570d330ull } },
        { 640, 480, 2, { 0x45901b00ca694b92ull, 0x34ae2300e9e839ddull, 0x6b4e9e201e06b364ull } },
        { 640, 480, 3, { 0x0ff7d7e3d990be15ull, 0xcd4e4293d474e75eull, 0x96ea898661c145ecull } },
        { 333, 97, 0, { 0xec7358bbf21dfae4ull, 0xf6750dff49c827c1ull, 0x6d6556308dee1e6cull } },
        { 333, 97, 1, { 0x7e4c5e1f96cc9409ull, 0xc5e3700fcc6c93a4ull, 0x01a843f987d60c32ull } },
        { 333, 97, 2, { 0x0b6bb88f3c00b1c2ull, 0xf3374487f968dd38ull, 0x62ae16ebc959d931ull } },
        { 333, 97, 3, { 0xc60140d080471d53ull, 0x1cb9914f9bdbcbb7ull, 0x4b2e14055a9f2c9eull } },
        { 17, 5, 0, { 0xee8d6c215c1d08dcull, 0x9787574082c51c65ull, 0x9118697c9dcaf277ull } },
        { 17, 5, 1, { 0x02d3559f3e716205ull, 0x44c268133727b7d6ull, 0xdf27ab3d9ee85e3eull } },
        { 17, 5, 2, { 0xd02e3ff7ed2a91faull, 0x57dcffd3b8801049ull, 0x81c6d330c2188a79ull } },
        { 17, 5, 3, { 0xaecb9e960e7f3fc1ull, 0x9e654f427990cd62ull, 0x722e463d1a3c69eaull } },
        { 2, 40, 0, { 0xcb98d4d8bedd43cbull, 0xaaef32b913a5bd53ull, 0x31383962e55059ceull } },
        { 2, 40, 1, { 0xf14b84b8290b8965ull, 0x950a9c891cf123a0ull, 0x2c823c4edbbcdde9ull } },
        { 2, 40, 2, { 0x8d37a10b8d407daaull, 0x2d731b9c7d2c9353ull, 0x5f9e4c93ed087940ull } },
        { 2, 40, 3, { 0xb84834496e9fb0bdull, 0x6eae84a81b4a3794ull, 0x7ade65efb3d6174full } },
        { 96, 1000, 0, { 0x5bfe7a5ac7e6946bull, 0x1bc63463445ae122ull, 0x8cef0ec38907cf71ull } },
        { 96, 1000, 1, { 0x51fce7b68fad55b0ull, 0xfa23a4004995e9c8ull, 0x8f63664069f3153eull } },
        { 96, 1000, 2, { 0x468f2ea36a97d1c4ull, 0xbf3cf767f322737bull, 0xa4c5970d324ca722ull } },
        { 96, 1000, 3, { 0x395571afa0ad4c5dull, 0xc09de2e631051355ull, 0x90fd76e7fc440dfeull } },
    };
    using Stores = TestPatternGenerator::Stores;
    for (const Case& c : cases)
        for (const Stores stores : { Stores::Cached, Stores::Streamed }) {
            TestPatternGenerator generator(c.width, c.height, stores);
            std::vector<uint8_t> plane(size_t(c.width) * size_t(c.height));
            const int64_t frames[] = { 0, 77, 999999 };
            for (size_t f = 0; f < 3; ++f) {
                generator.render(c.channel, frames[f], plane.data());
                EXPECT_EQ(fnv1a(plane), c.hashes[f])
                    << c.width << "x" << c.height << " channel " << c.channel << " frame " << frames[f]
                    << " streamed " << (stores == Stores::Streamed);
            }
        }
}

// The planes made through a level table and cut at a level must equal the raw pattern put
// through the table and binarized: catches a run drawn at the raw level, a bit phase of the
// ramp off by one, a stale ramp after the table or the level changed, and padding bits or
// bytes written past a row. Widths cover whole bytes, odd tails, one pixel, and 8192, whose
// ramp is longer than the binarizer's widest row.
TEST(TestPatternGenerator, TablePlanesEqualRawPatternThroughTableAndBinarizer)
{
    struct Tone {
        double gain;
        int32_t offset;
        int32_t level;
    };
    const Tone tones[] = { { 1, 0, 128 }, { 2, -30, 128 }, { 0.5, 40, 60 }, { 1, 0, 0 }, { 1, 0, 255 },
        { 1, 300, 128 }, { 1.3, 0, -5 } };
    struct Size {
        int32_t width;
        int32_t height;
    };
    using Stores = TestPatternGenerator::Stores;
    for (const Stores stores : { Stores::Cached, Stores::Streamed })
        for (const Size size :
            { Size { 640, 48 }, Size { 333, 97 }, Size { 1, 1 }, Size { 19, 200 }, Size { 8192, 3 } }) {
            TestPatternGenerator generator(size.width, size.height, stores);
            const size_t pixels = size_t(size.width) * size_t(size.height);
            const size_t packed = size_t((size.width + 7) / 8) * size_t(size.height);
            std::vector<uint8_t> raw(pixels), expectedGrey(pixels), expectedBits(packed);
            for (int channel = 0; channel < 4; ++channel)
                for (const Tone tone : tones)
                    for (int64_t frame : { int64_t { 3 }, int64_t { 4000 } }) {
                        const LevelTable table(tone.gain, tone.offset);
                        generator.render(channel, frame, raw.data());
                        table.apply(raw.data(), expectedGrey.data(), pixels);
                        Binarizer::binarize(
                            expectedGrey.data(), size.width, size.height, tone.level, expectedBits.data());

                        std::vector<uint8_t> grey(pixels + 1, 0xCD), bits(packed + 1, 0xCD);
                        generator.render(channel, frame, table, tone.level, grey.data(), bits.data());
                        EXPECT_EQ(grey.back(), 0xCD);
                        EXPECT_EQ(bits.back(), 0xCD);
                        grey.pop_back();
                        bits.pop_back();
                        const auto where = testing::Message()
                            << size.width << "x" << size.height << " channel " << channel << " gain "
                            << tone.gain << " offset " << tone.offset << " level " << tone.level
                            << " streamed " << (stores == Stores::Streamed);
                        EXPECT_EQ(grey, expectedGrey) << where;
                        EXPECT_EQ(bits, expectedBits) << where;

                        // The 1-bit plane alone, as image type 1 asks for it.
                        std::vector<uint8_t> bitsOnly(packed);
                        generator.render(channel, frame, table, tone.level, nullptr, bitsOnly.data());
                        EXPECT_EQ(bitsOnly, expectedBits) << where;
                    }
        }
}

// Catches a head or tail mask off by one and a run across whole bytes that misses the middle.
TEST(PackedBits, FillsExactlyTheRunAndPaddingIsCleared)
{
    for (int64_t x0 = 0; x0 < 24; ++x0)
        for (int64_t x1 = x0; x1 <= 24; ++x1)
            for (const bool on : { true, false }) {
                std::vector<uint8_t> row(3, on ? 0x00 : 0xFF);
                PackedBits::fill(row.data(), x0, x1, on);
                for (int64_t x = 0; x < 24; ++x) {
                    const bool bit = (row[size_t(x / 8)] >> (7 - x % 8)) & 1;
                    EXPECT_EQ(bit, (x >= x0 && x < x1) == on) << x0 << ".." << x1 << " at " << x;
                }
            }
    std::vector<uint8_t> row { 0xFF, 0xFF };
    PackedBits::clearPadding(row.data(), 11);
    EXPECT_EQ(row, (std::vector<uint8_t> { 0xFF, 0xE0 }));
    PackedBits::clearPadding(row.data(), 16);
    EXPECT_EQ(row, (std::vector<uint8_t> { 0xFF, 0xE0 }));

    std::vector<uint8_t> plane(6, 0x5A);
    PackedBits::fillPlane(plane.data(), 11, 3, true);
    EXPECT_EQ(plane, (std::vector<uint8_t> { 0xFF, 0xE0, 0xFF, 0xE0, 0xFF, 0xE0 }));
    PackedBits::fillPlane(plane.data(), 11, 3, false);
    EXPECT_EQ(plane, std::vector<uint8_t>(6, 0x00));
}

// Tiny and odd sizes must not write outside the plane (the large digit and counter are clipped).
TEST(TestPatternGenerator, ClipsToTinyImages)
{
    for (auto [w, h] : { std::pair { 1, 1 }, { 3, 2 }, { 17, 5 }, { 2, 40 } }) {
        TestPatternGenerator generator(w, h);
        std::vector<uint8_t> plane(size_t(w * h) + 1, 0xCD);
        for (int channel = 0; channel < 4; ++channel)
            generator.render(channel, 12345, plane.data());
        EXPECT_EQ(plane.back(), 0xCD) << w << "x" << h;
    }
}

} // namespace
