/*
 * Runs board file texts through BackendChoice::choose and checks which row of the standard backend
 * table comes back, and with which code. Each text is parsed under the name board.ini, which a
 * refusal's reason then has to start with. The refused texts expect row 0, as a text without the
 * key does, so the code is what tells the two apart.
 */
#include "BackendChoice.h"
#include "ChoiceError.h"
#include "FaultName.h"
#include "IniFileReader.h"

#include <gtest/gtest.h>

namespace {

struct BackendCase {
    const char* fault;
    QByteArray text;
    size_t row; // in the standard table: simulated, aravis, gstreamer
    int32_t code;
};

class Backends : public ::testing::TestWithParam<BackendCase> { };

// The backend key picks the board; without it every existing simulated board file still works.
TEST_P(Backends, AreChosenByTheFile)
{
    const BackendTable table = standardBackends();
    // Outside the rows expected here (0 to 2), so a choice that leaves the row unset fails the
    // comparison.
    size_t row = 99;
    const Outcome chosen = BackendChoice::choose(
        IniFileReader::parse(QStringLiteral("board.ini"), GetParam().text), table, row);
    EXPECT_EQ(row, GetParam().row) << GetParam().fault;
    EXPECT_EQ(chosen.code, GetParam().code) << GetParam().fault;
    // The operator reads which word was wrong, and where, and the words there are.
    if (chosen.failed()) {
        const QString word = QString::fromUtf8(GetParam().text).section(QLatin1Char('='), 1).trimmed();
        EXPECT_TRUE(
            chosen.reason.startsWith(QStringLiteral("board.ini line 2: [board] backend=%1 ").arg(word)))
            << chosen.reason.toStdString();
        // Spelled out in table order, so a backend added to the table changes this text too.
        EXPECT_TRUE(chosen.reason.endsWith(QStringLiteral("(use simulated, aravis, gstreamer)")))
            << chosen.reason.toStdString();
    }
}

// In the rows with a broken line, aravis comes after it and would give row 1 if it were read; they
// expect row 0 and code 0.
INSTANTIATE_TEST_SUITE_P(Files, Backends,
    ::testing::Values(BackendCase { "no key is the simulated board", "[board]\ntype=6\n", 0, 0 },
        BackendCase { "aravis", "[board]\nbackend=aravis\n", 1, 0 },
        BackendCase { "gstreamer", "[board]\nbackend=GStreamer\n", 2, 0 },
        BackendCase { "case does not matter", "[BOARD]\nBACKEND = Aravis\n", 1, 0 },
        BackendCase { "simulated by name", "[board]\nbackend=simulated\n", 0, 0 },
        BackendCase { "an unknown word", "[board]\nbackend=gige\n", 0, ChoiceError::UnknownBackend },
        BackendCase { "a list is no word", "[board]\nbackend=bogus,word\n", 0, ChoiceError::UnknownBackend },
        BackendCase { "two words", "[board]\nbackend=aravis simulated\n", 0, ChoiceError::UnknownBackend },
        BackendCase { "an empty value", "[board]\nbackend=\n", 0, ChoiceError::UnknownBackend },
        BackendCase {
            "a variant is text", "[board]\nbackend=@Variant(\\0\\0\\0H)\n", 0, ChoiceError::UnknownBackend },
        BackendCase {
            "a syntax error is the simulated board's to report", "[board]\nwidth\nbackend=aravis\n", 0, 0 },
        BackendCase { "the key in a later board section",
            "[board]\ntype=6\n[cameras]\n[board]\nbackend=aravis\n", 1, 0 },
        BackendCase { "the key after a broken line is not read", "[board]\nbroken\nbackend=aravis\n", 0, 0 }),
    FaultName());

} // namespace
