#include "BoardError.h"
#include "ConfigError.h"
#include "SimulatedError.h"
#include "SimulatedRig.h"

#include <gtest/gtest.h>

namespace {

QString errorReason(LumoVideo& board)
{
    QString reason = QStringLiteral("stale");
    board.GetErrorReason(reason);
    return reason;
}

// Catches a reason that outlives its code, or one that names another failure than the last.
TEST(ErrorReason, FollowsTheLastOpenOrGrab)
{
    SimulatedRig rig;
    EXPECT_TRUE(errorReason(rig.board).isEmpty()) << "a new board has no error";
    EXPECT_EQ(rig.open("[board]\nwidth=x\n"), ConfigError::BadValue);
    const QString openReason = errorReason(rig.board);
    EXPECT_TRUE(openReason.contains(QLatin1String("width"))) << qPrintable(openReason);

    EXPECT_EQ(rig.grab(), BoardError::NotOpen);
    EXPECT_EQ(errorReason(rig.board), QStringLiteral("Grab refused: the board is not open"));

    ASSERT_EQ(
        rig.open("[board]\nwidth=8\nheight=8\n[timing]\nframe_period_us=0\n[faults]\ngrab_error_every=2\n"),
        0);
    EXPECT_TRUE(errorReason(rig.board).isEmpty());
    rig.bindAll();
    // Refused setters say why in the log, but change neither the code nor its reason.
    rig.board.SetExposure(0);
    EXPECT_EQ(rig.errorCode(), 0);
    EXPECT_TRUE(errorReason(rig.board).isEmpty());
    EXPECT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.grab(), SimulatedError::InjectedGrab);
    EXPECT_EQ(errorReason(rig.board), QStringLiteral("Grab 2 fails with error 290 (faults)"));
    EXPECT_EQ(rig.grab(), 0);
    EXPECT_TRUE(errorReason(rig.board).isEmpty());
}

} // namespace
