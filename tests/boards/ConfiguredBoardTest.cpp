// The board chosen by the configuration file at every Open.
#include "ConfiguredBoard.h"
#include "BoardError.h"
#include "CameraError.h"
#include "CameraTestSupport.h"
#include "ChoiceError.h"
#include "ConfigError.h"

#include <gtest/gtest.h>

namespace {

class ConfiguredBoardTest : public ::testing::Test {
protected:
    ConfiguredBoardTest()
        : m_board(inProcessOpener())
    {
        m_board.setReasonSink([this](const QString& reason) { m_reasons << reason; });
    }

    int32_t openFile(const QString& path)
    {
        m_board.ConfFilePath(path);
        m_board.Open();
        int32_t code = -1;
        m_board.GetErrorCode(code);
        return code;
    }
    int32_t open(const QByteArray& text) { return openFile(m_folder.write(text)); }
    int32_t boardType()
    {
        int32_t type = -1;
        m_board.GetBoardType(type);
        return type;
    }
    int32_t grab()
    {
        m_board.Grab();
        int32_t code = -1;
        m_board.GetErrorCode(code);
        return code;
    }
    static QString sample(const char* name)
    {
        return qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/") + QLatin1String(name);
    }

    IniFolder m_folder;
    ConfiguredBoard m_board;
    BoundImages m_images;
    QStringList m_reasons;
};

// The shipped simulated board files still open on the simulated board.
TEST_F(ConfiguredBoardTest, FileWithoutBackendOpensTheSimulatedBoard)
{
    ASSERT_EQ(openFile(sample("two-channel.ini")), 0) << m_reasons.join('\n').toStdString();
    EXPECT_FALSE(m_board.usesCameras());
    EXPECT_EQ(boardType(), 7);
    m_images.bind(m_board);
    EXPECT_EQ(grab(), 0);
}

// Catches a selector that keeps the first board: each Open follows the file it is given, and
// the board left behind is closed.
TEST_F(ConfiguredBoardTest, EachOpenFollowsItsFile)
{
    ASSERT_EQ(open(cameraIni({ "fake:A", "fake:B", "fake:C" })), 0) << m_reasons.join('\n').toStdString();
    EXPECT_TRUE(m_board.usesCameras());
    EXPECT_EQ(boardType(), 6);
    m_images.bind(m_board);
    EXPECT_EQ(grab(), 0);

    ASSERT_EQ(open("[board]\nbackend=simulated\ntype=7\n[timing]\nframe_period_us=0\n"), 0)
        << m_reasons.join('\n').toStdString();
    EXPECT_FALSE(m_board.usesCameras());
    EXPECT_EQ(boardType(), 7);

    // The cameras were released: the same ones open again.
    ASSERT_EQ(open(cameraIni({ "fake:A", "fake:B" })), 0);
    EXPECT_EQ(boardType(), 7);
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
    ASSERT_EQ(open(cameraIni({ "fake:A" })), 0);
    EXPECT_EQ(open(GetParam().text), GetParam().code) << GetParam().fault;
    EXPECT_EQ(boardType(), 0) << GetParam().fault;
    EXPECT_EQ(grab(), BoardError::NotOpen) << GetParam().fault;
    EXPECT_FALSE(m_reasons.isEmpty());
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
