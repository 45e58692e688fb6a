// The board chosen by the configuration file at every Open.
#include "ConfiguredBoard.h"
#include "BoardError.h"
#include "BoardRig.h"
#include "CameraBackend.h"
#include "CameraError.h"
#include "CameraTestSupport.h"
#include "ChoiceError.h"
#include "ComponentError.h"
#include "ConfigError.h"

#include <gtest/gtest.h>

namespace {

// The standard table with Aravis' in-process fake cameras in the camera row.
BackendTable withInProcessCameras()
{
    BackendTable table = standardBackends();
    for (BackendRow& row : table) {
        if (row.word == QLatin1String("aravis"))
            row.make = [] { return std::make_unique<CameraBackend>(inProcessOpener()); };
    }
    return table;
}

class ConfiguredBoardTest : public ::testing::Test {
protected:
    ConfiguredBoardTest()
        : m_board(new ConfiguredBoard(withInProcessCameras()))
        , m_rig(std::unique_ptr<BoardFrontEnd>(m_board))
    {
    }

    int32_t boardType()
    {
        int32_t type = -1;
        m_rig.board.GetBoardType(type);
        return type;
    }
    static QString sample(const char* name)
    {
        return qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/") + QLatin1String(name);
    }

    ConfiguredBoard* m_board; // owned by the rig
    BoardRig m_rig;
};

// The shipped simulated board files still open on the simulated board.
TEST_F(ConfiguredBoardTest, FileWithoutBackendOpensTheSimulatedBoard)
{
    ASSERT_EQ(m_rig.openFile(sample("two-channel.ini")), 0) << m_rig.said();
    EXPECT_EQ(m_board->backendWord(), QStringLiteral("simulated"));
    EXPECT_EQ(boardType(), 7);
    m_rig.bindAll();
    EXPECT_EQ(m_rig.grab(), 0);
}

// Catches a selector that keeps the first board: each Open follows the file it is given, and
// the board left behind is closed.
TEST_F(ConfiguredBoardTest, EachOpenFollowsItsFile)
{
    ASSERT_EQ(m_rig.open(cameraIni({ "fake:A", "fake:B", "fake:C" })), 0) << m_rig.said();
    EXPECT_EQ(m_board->backendWord(), QStringLiteral("aravis"));
    EXPECT_EQ(boardType(), 6);
    m_rig.bindAll();
    EXPECT_EQ(m_rig.grab(), 0);
    EXPECT_EQ(m_rig.board.channelSource(2), QStringLiteral("camera fake:C"));
    EXPECT_EQ(m_rig.board.channelSource(3), QStringLiteral("none"));

    ASSERT_EQ(m_rig.open("[board]\nbackend=simulated\ntype=7\n[timing]\nframe_period_us=0\n"), 0)
        << m_rig.said();
    EXPECT_EQ(m_board->backendWord(), QStringLiteral("simulated"));
    EXPECT_EQ(boardType(), 7);
    EXPECT_EQ(m_rig.board.channelSource(0), QStringLiteral("pattern"));

    // The cameras were released: the same ones open again.
    ASSERT_EQ(m_rig.open(cameraIni({ "fake:A", "fake:B" })), 0);
    EXPECT_EQ(boardType(), 7);
}

// Catches a simulated board's injected failing call lost on its way through the choice.
TEST_F(ConfiguredBoardTest, TheChosenBackendsFaultsReachTheCaller)
{
    ASSERT_EQ(m_rig.open("[board]\nbackend=simulated\n[faults]\nfail_operation=SetOffset\n"), 0);
    EXPECT_THROW(m_rig.board.SetOffset(1), ComponentError);
}

struct RefusalCase {
    const char* fault;
    QByteArray text;
    int32_t code;
};

class ConfiguredRefusals : public ConfiguredBoardTest, public ::testing::WithParamInterface<RefusalCase> { };

// A refused file leaves a closed board that still answers: type 0, and a grab reports "not open".
TEST_P(ConfiguredRefusals, LeaveAClosedBoard)
{
    ASSERT_EQ(m_rig.open(cameraIni({ "fake:A" })), 0);
    EXPECT_EQ(m_rig.open(GetParam().text), GetParam().code) << GetParam().fault;
    EXPECT_EQ(boardType(), 0) << GetParam().fault;
    EXPECT_EQ(m_rig.grab(), BoardError::NotOpen) << GetParam().fault;
    EXPECT_FALSE(m_rig.reasons.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, ConfiguredRefusals,
    ::testing::Values(
        RefusalCase { "an unknown backend", "[board]\nbackend=gige\n", ChoiceError::UnknownBackend },
        RefusalCase {
            "a camera file with a syntax error", "[board\nbackend=aravis\n", ConfigError::ConfigSyntax },
        RefusalCase { "a camera that is not there", cameraIni({ "nowhere" }), CameraError::CameraNotFound },
        RefusalCase { "a simulated file that fails", "[board]\nbackend=simulated\nwidth=0\n",
            ConfigError::OutOfRange }),
    FaultName());

} // namespace
