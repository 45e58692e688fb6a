#include "ReplaySource.h"
#include "Binarizer.h"
#include "LevelTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A binary PGM of the given levels, row by row.
QString writePgm(
    const QTemporaryDir& dir, const QString& name, int width, int height, const std::vector<uint8_t>& levels)
{
    QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("P5\n%1 %2\n255\n").arg(width).arg(height).toLatin1());
    file.write(reinterpret_cast<const char*>(levels.data()), static_cast<qint64>(levels.size()));
    return path;
}

// The replayed planes must equal the image put through the table and binarized, grab after grab:
// catches a cut plane kept after the level or the table changed, one image's plane shown for the
// other, a wrong raw cut where the table is flat (gain 0, all or nothing above the level) or falls
// (a negative gain, which must fall back to binarizing), and padding bits of an odd width.
TEST(ReplaySource, PlanesEqualTheImageThroughTableAndBinarizer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kWidth = 13, kHeight = 5;
    std::vector<uint8_t> wedge(size_t { kWidth } * kHeight), stripes(size_t { kWidth } * kHeight);
    for (size_t i = 0; i < wedge.size(); ++i) {
        wedge[i] = static_cast<uint8_t>(i * 4);
        stripes[i] = static_cast<uint8_t>((i % 3) * 120);
    }
    ReplaySource replay;
    int64_t budget = 1 << 20;
    const auto loaded = replay.load({ writePgm(dir, QStringLiteral("a.pgm"), kWidth, kHeight, wedge),
                                        writePgm(dir, QStringLiteral("b.pgm"), kWidth, kHeight, stripes) },
        kWidth, kHeight, budget);
    ASSERT_EQ(loaded.code, 0) << loaded.reason.toStdString();

    struct Tone {
        double gain;
        int32_t offset;
        int32_t level;
    };
    const Tone tones[] = { { 1, 0, 128 }, { 1, 0, 60 }, { 2, -30, 128 }, { 0, 200, 128 }, { 0, 20, 128 },
        { 1, 0, 255 }, { 1, 0, -3 }, { -1, 255, 100 }, { 1, 0, 128 } };
    const size_t packed = size_t((kWidth + 7) / 8) * kHeight;
    for (const Tone tone : tones)
        for (int64_t grab = 0; grab < 3; ++grab) {
            const LevelTable table(tone.gain, tone.offset);
            const std::vector<uint8_t>& raw = grab % 2 == 0 ? wedge : stripes;
            std::vector<uint8_t> expectedGrey(raw.size()), expectedBits(packed);
            table.apply(raw.data(), expectedGrey.data(), raw.size());
            Binarizer::binarize(expectedGrey.data(), kWidth, kHeight, tone.level, expectedBits.data());

            std::vector<uint8_t> grey(raw.size()), bits(packed, 0xCD);
            replay.render(grab, table, tone.level, grey.data(), bits.data());
            const auto where = testing::Message() << "gain " << tone.gain << " offset " << tone.offset
                                                  << " level " << tone.level << " grab " << grab;
            EXPECT_EQ(grey, expectedGrey) << where;
            EXPECT_EQ(bits, expectedBits) << where;
            std::vector<uint8_t> bitsOnly(packed, 0xCD);
            replay.render(grab, table, tone.level, nullptr, bitsOnly.data());
            EXPECT_EQ(bitsOnly, expectedBits) << where;
        }
}

} // namespace
