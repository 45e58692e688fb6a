#include "BackendChoice.h"
#include "CameraTestSupport.h"
#include "ChoiceError.h"

#include <gtest/gtest.h>

namespace {

struct BackendCase {
    const char* fault;
    QByteArray text;
    BackendChoice::Backend backend;
    int32_t code;
};

class Backends : public ::testing::TestWithParam<BackendCase> { };

// The backend key picks the board; without it every existing simulated board file still works.
TEST_P(Backends, AreChosenByTheFile)
{
    IniFolder folder;
    const BackendChoice::Result result = BackendChoice::read(folder.write(GetParam().text));
    EXPECT_EQ(result.backend, GetParam().backend) << GetParam().fault;
    EXPECT_EQ(result.code, GetParam().code) << GetParam().fault;
    // The operator reads which word was wrong, and where.
    if (result.code != 0) {
        const QString word = QString::fromUtf8(GetParam().text).section(QLatin1Char('='), 1).trimmed();
        EXPECT_TRUE(result.reason.contains(QStringLiteral("board.ini line 2: [board] backend=%1 ").arg(word)))
            << result.reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Backends,
    ::testing::Values(BackendCase { "no key is the simulated board", "[board]\ntype=6\n",
                          BackendChoice::Backend::Simulated, 0 },
        BackendCase { "aravis", "[board]\nbackend=aravis\n", BackendChoice::Backend::Aravis, 0 },
        BackendCase { "gstreamer", "[board]\nbackend=GStreamer\n", BackendChoice::Backend::GStreamer, 0 },
        BackendCase {
            "case does not matter", "[BOARD]\nBACKEND = Aravis\n", BackendChoice::Backend::Aravis, 0 },
        BackendCase {
            "simulated by name", "[board]\nbackend=simulated\n", BackendChoice::Backend::Simulated, 0 },
        BackendCase { "an unknown word", "[board]\nbackend=gige\n", BackendChoice::Backend::Simulated,
            ChoiceError::UnknownBackend },
        BackendCase { "a list is no word", "[board]\nbackend=bogus,word\n", BackendChoice::Backend::Simulated,
            ChoiceError::UnknownBackend },
        BackendCase { "two words", "[board]\nbackend=aravis simulated\n", BackendChoice::Backend::Simulated,
            ChoiceError::UnknownBackend },
        BackendCase { "an empty value", "[board]\nbackend=\n", BackendChoice::Backend::Simulated,
            ChoiceError::UnknownBackend },
        BackendCase { "a variant is text", "[board]\nbackend=@Variant(\\0\\0\\0H)\n",
            BackendChoice::Backend::Simulated, ChoiceError::UnknownBackend },
        BackendCase { "a syntax error is the simulated board's to report", "[board]\nwidth\nbackend=aravis\n",
            BackendChoice::Backend::Simulated, 0 },
        BackendCase { "the key in a later board section",
            "[board]\ntype=6\n[cameras]\n[board]\nbackend=aravis\n", BackendChoice::Backend::Aravis, 0 }),
    FaultName());

} // namespace
