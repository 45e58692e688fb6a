/*
 * Drives one board through long pseudo-random strings of calls and checks rules that must hold
 * whatever the order. Each step draws a value, an image and an operation, makes the call, then
 * inspects the images. State carries over between steps, so a setting, file or binding from an
 * early step shapes the later ones. The draws come from one seeded generator, so a failing seed
 * can be replayed.
 */
#include "BoardError.h"
#include "BoardTestSupport.h"
#include "ComponentError.h"
#include "FrameImages.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Values the application sends, their edges, and some it never sends.
const int32_t kValues[]
    = { 0, 1, 2, 3, 4, 5, -1, 6, 128, 255, 256, -512, 511, 512, 1000, 250000, 1000001, INT32_MIN, INT32_MAX };

// The three files with valid sizes each use a different one, so a frame's size tells which file
// shaped it. In the second, the 2000 us timeout is shorter than the 3000 us trigger period, so a
// wait for a trigger can run out.
const QByteArray kConfigs[] = {
    "[board]\ntype=6\nwidth=13\nheight=7\n[timing]\nframe_period_us=0\n",
    "[board]\ntype=7\nwidth=9\nheight=3\n[timing]\nframe_period_us=1000\ntrigger_period_us=3000\ntrigger_"
    "timeout_us=2000\n",
    "[board]\ntype=6\nwidth=5\nheight=5\n[faults]\ngrab_error_every=3\nfail_operation=SetOffset\n",
    "[board]\nwidth=x\n",
    "[faults]\nopen_error=5\n",
};

// The closing 5 is the open_error of the last file above; change both together.
const std::set<int32_t> kKnownCodes { 0, BoardError::NotOpen, BoardError::NoBoundImage,
    BoardError::BadChannelSelection, BoardError::TriggerTimeout, BoardError::InjectedGrab,
    BoardError::BadValue, BoardError::NoConfigPath, 5 };

class CallSequence : public ::testing::TestWithParam<unsigned> { };

// Random sequences of every board operation, open and closed, with and without bound images and
// with files good and bad: nothing crashes (the asan preset runs this too), every code is a
// documented one, and every image always holds a consistent frame of a known size.
TEST_P(CallSequence, AnySequenceIsAnswered)
{
    std::mt19937 random(GetParam());
    BoardRig rig;
    std::vector<QString> paths;
    for (size_t i = 0; i < std::size(kConfigs); ++i)
        paths.push_back(rig.folder.write(QStringLiteral("c%1.ini").arg(i), kConfigs[i]));
    // Returns a reference, and std::size lets it take both arrays and vectors.
    const auto pick = [&](auto& items) -> auto& { return items[random() % std::size(items)]; };
    for (int step = 0; step < 400; ++step) {
        int32_t value = pick(kValues);
        int32_t out = 0;
        // Drawn apart from the channel, so one image may be bound to several channels.
        LumoImage& image = rig.images[random() % 4];
        try {
            switch (random() % 19) {
            case 0:
                rig.board.ConfFilePath(pick(paths));
                break;
            case 1:
                rig.board.Open();
                break;
            case 2:
                rig.board.Close();
                break;
            case 3:
                rig.board.GetErrorCode(out);
                EXPECT_TRUE(kKnownCodes.count(out)) << out;
                break;
            case 4:
                rig.board.GetPairFactor(out);
                break;
            case 5:
                rig.board.GetBoardType(out);
                break;
            case 6:
                rig.board.SelectChannel(value);
                break;
            case 7:
                rig.board.GetOffset(out);
                EXPECT_TRUE(out >= -512 && out <= 511);
                break;
            case 8:
                rig.board.SetOffset(value);
                break;
            case 9:
                // Zero is outside the range, so a getter that returns without writing out fails
                // here.
                rig.board.GetExposure(out);
                EXPECT_TRUE(out >= 1 && out <= 1000000);
                break;
            case 10:
                rig.board.SetExposure(value);
                break;
            case 11:
                rig.board.SetImageType(value);
                break;
            case 12:
                rig.board.GetBinLevel(out);
                EXPECT_TRUE(out >= 0 && out <= 255);
                break;
            case 13:
                rig.board.SetBinLevel(value);
                break;
            case 14:
                rig.board.SetChannelMode(value);
                break;
            case 15:
                rig.board.SetTriggerMode(value);
                break;
            case 16:
            case 17:
                rig.board.Grab();
                break;
            default: {
                // The call gets a copy, so the check below can show that it left its argument
                // alone.
                int32_t channel = value;
                if (random() % 2)
                    rig.board.AttachImage(channel, image);
                else
                    rig.board.SetupImage(channel, image);
                EXPECT_EQ(channel, value);
            }
            }
        } catch (const ComponentError& error) {
            // Any other exception type escapes the handler and fails the test.
            EXPECT_EQ(error.number(), ErrorNumber::DeviceIO);
        }
        // Runs after a throwing call too, since a refused operation must not leave a half-written
        // frame.
        for (const ImageBuffer& buffer : rig.images) {
            const auto frame = buffer.frame();
            ASSERT_TRUE(isConsistent(*frame));
            // No file sets 512 x 480; the other three sizes come from kConfigs.
            const std::set<std::pair<int, int>> sizes { { 512, 480 }, { 13, 7 }, { 9, 3 }, { 5, 5 } };
            EXPECT_TRUE(sizes.count({ frame->width, frame->height }));
        }
    }
}

// The upper end is excluded: seeds 1 to 30, 12000 steps in all.
INSTANTIATE_TEST_SUITE_P(Seeds, CallSequence, ::testing::Range(1u, 31u));

} // namespace
