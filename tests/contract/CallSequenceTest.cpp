// Random call sequences over every board of boardFactories().
#include "BoardContract.h"
#include "BoardError.h"
#include "ComponentError.h"
#include "ConfigError.h"
#include "FrameImages.h"

#include <random>

namespace {

struct SequenceCase {
    BoardUnderTest board;
    unsigned seed;
};

std::vector<SequenceCase> everySequence()
{
    std::vector<SequenceCase> cases;
    for (const BoardUnderTest& board : everyBoard()) {
        for (unsigned seed = 1; seed <= board.factory->sequences; ++seed)
            cases.push_back({ board, seed });
    }
    return cases;
}

// Values the application sends, their edges, and some it never sends.
const int32_t kValues[]
    = { 0, 1, 2, 3, 4, 5, -1, 6, 128, 255, 256, -512, 511, 512, 1000, 250000, 1000001, INT32_MIN, INT32_MAX };

class CallSequence : public ::testing::TestWithParam<SequenceCase> {
protected:
    CallSequence()
        : rig(GetParam().board.make())
    {
    }
    const BoardFactory& factory() const { return *GetParam().board.factory; }

    // One random call; the codes and values it reads must be ones the board documents.
    void call(std::mt19937& random, const std::vector<QString>& paths)
    {
        const auto pick = [&](const auto& items) -> const auto&
        {
            return items[random() % std::size(items)];
        };
        const int32_t value = pick(kValues);
        int32_t out = 0;
        LumoVideo& board = rig.board;
        switch (random() % 19) {
        case 0:
            return board.ConfFilePath(pick(paths));
        case 1:
            return board.Open();
        case 2:
            return board.Close();
        case 3: {
            board.GetErrorCode(out);
            QString reason;
            board.GetErrorReason(reason);
            // An Open before any ConfFilePath reports 101 on every board.
            EXPECT_TRUE(out == 0 || out == ConfigError::NoConfigPath || out == BoardError::NotOpen
                || out == BoardError::NoBoundImage || out == BoardError::BadChannelSelection
                || out == factory().refusedCode || factory().codes.count(out))
                << out;
            EXPECT_EQ(reason.isEmpty(), out == 0) << out << " " << qPrintable(reason);
            return;
        }
        case 4:
            return board.GetPairFactor(out);
        case 5:
            return board.GetBoardType(out);
        case 6:
            return board.SelectChannel(value);
        case 7:
            board.GetOffset(out);
            EXPECT_TRUE(out >= -512 && out <= 511) << out;
            return;
        case 8:
            return board.SetOffset(value);
        case 9:
            board.GetExposure(out);
            EXPECT_TRUE(out >= 1 && out <= 1000000) << out;
            return;
        case 10:
            return board.SetExposure(value);
        case 11:
            return board.SetImageType(value);
        case 12:
            board.GetBinLevel(out);
            EXPECT_TRUE(out >= 0 && out <= 255) << out;
            return;
        case 13:
            return board.SetBinLevel(value);
        case 14:
            return board.SetChannelMode(value);
        case 15:
            return board.SetTriggerMode(value);
        case 16:
        case 17:
            return board.Grab();
        default: {
            int32_t channel = value;
            LumoImage& image = rig.images[random() % 4];
            if (random() % 2)
                board.AttachImage(channel, image);
            else
                board.SetupImage(channel, image);
            EXPECT_EQ(channel, value);
        }
        }
    }

    BoardRig rig;
};

// Random sequences of every board operation, open and closed, with and without bound images and
// with files good and bad: nothing crashes (the asan preset runs this too), every code is a
// documented one with a reason, and every image always holds a consistent frame of a size the
// board makes.
TEST_P(CallSequence, AnySequenceIsAnswered)
{
    const BoardFactory& factory = *GetParam().board.factory;
    std::mt19937 random(GetParam().seed);
    std::vector<QString> paths;
    std::set<std::pair<int, int>> sizes { { ImageBuffer::kDesignWidth, ImageBuffer::kDesignHeight } };
    std::vector<BoardFactory::File> files = factory.sequenceFiles;
    files.push_back(factory.fourChannels);
    files.push_back(factory.twoChannels);
    files.push_back({ factory.refused, {} });
    for (const BoardFactory::File& file : files) {
        paths.push_back(rig.write(file.text));
        sizes.insert({ file.frameSize.width(), file.frameSize.height() });
    }
    for (int step = 0; step < factory.sequenceSteps; ++step) {
        try {
            call(random, paths);
        } catch (const ComponentError& error) {
            // Only a file that asks for a failing call makes one.
            EXPECT_EQ(error.number(), ErrorNumber::DeviceIO);
        }
        for (const ImageBuffer& buffer : rig.images) {
            const auto frame = buffer.frame();
            ASSERT_TRUE(isConsistent(*frame));
            EXPECT_TRUE(sizes.count({ frame->width, frame->height })) << frame->width << "x" << frame->height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, CallSequence, ::testing::ValuesIn(everySequence()),
    [](const ::testing::TestParamInfo<SequenceCase>& row) {
        return row.param.board.name + "_" + std::to_string(row.param.seed);
    });

} // namespace
