#include "ComponentError.h"
#include "GridRig.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    float twipsPerPixel;
    float outerWidth;
    float outerHeight;
    float width;
    float height;
    float rightLeft;
    float lowerTop;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> { };

// Catches the lower row or right column placed from the computed instead of the snapped size,
// display 0's corner or the fixed edges written, sizes given to some displays only, and a
// negative size. Sizes are the values in force; positions are the values written.
TEST_P(LayoutTable, GridFromTheOuterSize)
{
    const LayoutCase& row = GetParam();
    GridRig rig({ row.twipsPerPixel, row.twipsPerPixel });
    rig.grid->layout(row.outerWidth, row.outerHeight, false);

    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rig.display(i).Width(), row.width) << "display " << i;
        EXPECT_FLOAT_EQ(rig.display(i).Height(), row.height) << "display " << i;
    }
    EXPECT_EQ(rig.written(1, QStringLiteral("Left")), row.rightLeft);
    EXPECT_EQ(rig.written(3, QStringLiteral("Left")), row.rightLeft);
    EXPECT_EQ(rig.written(2, QStringLiteral("Top")), row.lowerTop);
    EXPECT_EQ(rig.written(3, QStringLiteral("Top")), row.lowerTop);
    EXPECT_EQ(rig.written(0, QStringLiteral("Left")), std::nullopt);
    EXPECT_EQ(rig.written(0, QStringLiteral("Top")), std::nullopt);
    EXPECT_EQ(rig.written(1, QStringLiteral("Top")), std::nullopt);
    EXPECT_EQ(rig.written(2, QStringLiteral("Left")), std::nullopt);
    EXPECT_FLOAT_EQ(rig.display(0).Left(), 4320);
    EXPECT_FLOAT_EQ(rig.display(0).Top(), 120);
}

INSTANTIATE_TEST_SUITE_P(OuterSizes, LayoutTable,
    ::testing::Values(
        // At 5 twips per pixel every value of the design example is a whole pixel.
        LayoutCase { "DesignExampleWholePixels", 5, 12810, 8400, 4145, 3890, 8515, 4060 },
        // At 15 twips per pixel 4145 x 3890 snap to 276 x 259 pixels, and the grid follows those.
        LayoutCase { "DesignExampleSnapped", 15, 12810, 8400, 4140, 3885, 8510, 4055 },
        // 3887.5 asked, 3885 in force: the lower row starts at 4055, not 4057.5.
        LayoutCase { "HalfTwipHeightSnapped", 15, 12810, 8395, 4140, 3885, 8510, 4055 },
        LayoutCase { "ExactMinimum", 15, 4520, 620, 0, 0, 4370, 170 },
        LayoutCase { "BelowMinimum", 15, 3000, 400, 0, 0, 4370, 170 },
        LayoutCase { "Maximized", 15, 28800, 16200, 12135, 7785, 16505, 7955 }),
    [](const auto& row) { return std::string(row.param.name); });

// A minimized window moves nothing; restoring lays the grid out from the restored size, and an
// unchanged size gives the same grid again.
TEST(DisplayGridLayout, MinimizedMovesNothingAndRestoreLaysOut)
{
    GridRig rig({ 5, 5 });
    rig.grid->layout(12810, 8400, true);
    EXPECT_TRUE(
        rig.placementLog.filtered(QStringLiteral("LumoDisplayEx")).filter(QStringLiteral("=")).isEmpty());
    EXPECT_FLOAT_EQ(rig.display(3).Left(), 8520);
    EXPECT_FLOAT_EQ(rig.display(3).Width(), 4095);

    for (int run = 0; run < 2; ++run) {
        rig.grid->layout(12810, 8400, false);
        EXPECT_FLOAT_EQ(rig.display(3).Left(), 8515);
        EXPECT_FLOAT_EQ(rig.display(3).Top(), 4060);
        EXPECT_FLOAT_EQ(rig.display(3).Width(), 4145);
    }
}

// Catches writes out of order, display 0's corner or the fixed edges written, and positions
// worked out before the sizes are in force.
TEST(DisplayGridLayout, WritesSizesThenReadsBackThenPlacesInOrder)
{
    GridRig rig;
    rig.grid->layout(12810, 8400, false);

    QStringList expected { QStringLiteral("LumoDisplayEx(0).Left?"),
        QStringLiteral("LumoDisplayEx(0).Top?") };
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("LumoDisplayEx(%1).Width=4145").arg(i)
                 << QStringLiteral("LumoDisplayEx(%1).Height=3890").arg(i);
    expected << QStringLiteral("LumoDisplayEx(0).Width?") << QStringLiteral("LumoDisplayEx(0).Height?")
             << QStringLiteral("LumoDisplayEx(0).Left?") << QStringLiteral("LumoDisplayEx(0).Top?")
             << QStringLiteral("LumoDisplayEx(1).Left=8510") << QStringLiteral("LumoDisplayEx(2).Top=4055")
             << QStringLiteral("LumoDisplayEx(3).Left=8510") << QStringLiteral("LumoDisplayEx(3).Top=4055");
    EXPECT_EQ(rig.placementLog.calls(), expected);
}

// A failing display stops the layout there: the failure reaches the caller's report.
TEST(DisplayGridLayout, DisplayFailurePropagates)
{
    GridRig rig;
    rig.display(2).failures.fail(QStringLiteral("Height"));
    EXPECT_THROW(rig.grid->layout(12810, 8400, false), ComponentError);
    EXPECT_FALSE(rig.placementLog.calls().contains(QStringLiteral("LumoDisplayEx(3).Width=4145")));
}

using Zooms = std::array<double, 4>;

class DisplayGridZoom : public ::testing::Test {
protected:
    GridRig rig;

    void expectZooms(const Zooms& expected)
    {
        const Zooms actual = rig.zooms();
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "display " << i;
    }
    void expectButtons(bool minusEnabled, bool plusEnabled)
    {
        EXPECT_EQ(rig.cmdDispMinus.isEnabled(), minusEnabled);
        EXPECT_EQ(rig.cmdDispPlus.isEnabled(), plusEnabled);
    }
    void disableBoth()
    {
        rig.cmdDispMinus.setEnabled(false);
        rig.cmdDispPlus.setEnabled(false);
    }
};

// Catches "－" left enabled at 0.5 and "＋" not enabling it again.
TEST_F(DisplayGridZoom, DownToHalfAndBack)
{
    rig.grid->cmdDispMinus_Click();
    expectZooms({ 0.5, 0.5, 0.5, 0.5 });
    expectButtons(false, true);
    rig.grid->cmdDispPlus_Click();
    expectZooms({ 1.0, 1.0, 1.0, 1.0 });
    expectButtons(true, true);
}

// Catches "＋" disabled at 10.0 instead of above it, and not enabled again by "－".
TEST_F(DisplayGridZoom, NineteenStepsInToTenAndAHalf)
{
    for (int click = 1; click <= 18; ++click)
        rig.grid->cmdDispPlus_Click();
    expectZooms({ 10.0, 10.0, 10.0, 10.0 });
    expectButtons(true, true);
    rig.grid->cmdDispPlus_Click();
    expectZooms({ 10.5, 10.5, 10.5, 10.5 });
    expectButtons(true, false);
    rig.grid->cmdDispMinus_Click();
    expectZooms({ 10.0, 10.0, 10.0, 10.0 });
    expectButtons(true, true);
}

// Each display is finished before the next: read, step, write, in display order.
TEST_F(DisplayGridZoom, StepsWriteEachDisplayInOrder)
{
    rig.grid->cmdDispPlus_Click();
    EXPECT_EQ(rig.log.calls(),
        (QStringList { QStringLiteral("LumoDisplayEx(0).Zoom=1.5"),
            QStringLiteral("LumoDisplayEx(1).Zoom=1.5"), QStringLiteral("LumoDisplayEx(2).Zoom=1.5"),
            QStringLiteral("LumoDisplayEx(3).Zoom=1.5") }));
}

// The design example: display 0 at 273 x 257 pixels and a 640 x 480 image give 0.4265625 on all four,
// both buttons enabled whatever they were.
TEST_F(DisplayGridZoom, FullFitsImageZeroIntoDisplayZero)
{
    disableBoth();
    rig.grid->cmdDispFull_Click();
    expectZooms({ 0.4265625, 0.4265625, 0.4265625, 0.4265625 });
    expectButtons(true, true);
}

// After "Full" below 0.5, "－" would reach zero or below: every zoom stays, nothing is written,
// and "－" is disabled from display 0's zoom in force.
TEST_F(DisplayGridZoom, ZoomOutBelowHalfKeepsTheZoom)
{
    rig.grid->cmdDispFull_Click();
    rig.log.clear();
    rig.grid->cmdDispMinus_Click();
    expectZooms({ 0.4265625, 0.4265625, 0.4265625, 0.4265625 });
    EXPECT_TRUE(rig.log.calls().isEmpty());
    expectButtons(false, true);
}

// "Full" at 0.75 (image 364 pixels wide in 273), then "－" gives 0.25 and disables "－".
TEST(DisplayGridFull, ThreeQuartersThenOneStepOut)
{
    GridRig rig({ 15, 15 }, 364, 300);
    rig.grid->cmdDispFull_Click();
    EXPECT_DOUBLE_EQ(rig.display(3).Zoom(), 0.75);
    rig.grid->cmdDispMinus_Click();
    EXPECT_DOUBLE_EQ(rig.display(0).Zoom(), 0.25);
    EXPECT_DOUBLE_EQ(rig.display(3).Zoom(), 0.25);
    EXPECT_FALSE(rig.cmdDispMinus.isEnabled());
    EXPECT_TRUE(rig.cmdDispPlus.isEnabled());
}

// 546 x 514 pixels in 273 x 257: both ratios are 0.5, and that value is set.
TEST(DisplayGridFull, EqualRatios)
{
    GridRig rig({ 15, 15 }, 546, 514);
    rig.grid->cmdDispFull_Click();
    EXPECT_EQ(rig.zooms(), (Zooms { 0.5, 0.5, 0.5, 0.5 }));
}

// An image without pixels leaves every zoom as it was, writes nothing, and still enables both buttons.
TEST(DisplayGridFull, ImageWithoutPixelsLeavesTheZoom)
{
    for (const auto& [width, height] : { std::pair { 0, 480 }, std::pair { 640, 0 } }) {
        GridRig rig({ 15, 15 }, width, height);
        rig.setZooms({ 2.0, 3.0, 4.0, 5.0 });
        rig.cmdDispMinus.setEnabled(false);
        rig.cmdDispPlus.setEnabled(false);
        EXPECT_NO_THROW(rig.grid->cmdDispFull_Click());
        EXPECT_EQ(rig.zooms(), (Zooms { 2.0, 3.0, 4.0, 5.0 })) << width << " x " << height;
        EXPECT_TRUE(rig.log.calls().isEmpty());
        EXPECT_TRUE(rig.cmdDispMinus.isEnabled());
        EXPECT_TRUE(rig.cmdDispPlus.isEnabled());
    }
}

// Catches all displays set from display 0's zoom, and the button rule taken from another display.
TEST_F(DisplayGridZoom, DifferentZoomsStepEachFromItsOwn)
{
    rig.setZooms({ 11.0, 1.0, 2.0, 3.0 });
    rig.grid->cmdDispPlus_Click();
    expectZooms({ 11.5, 1.5, 2.5, 3.5 });
    expectButtons(true, false);

    rig.setZooms({ 0.5, 2.0, 0.25, 3.0 });
    rig.grid->cmdDispMinus_Click();
    // Displays 0 and 2 would reach zero or below and keep their zoom.
    expectZooms({ 0.5, 1.5, 0.25, 2.5 });
    expectButtons(false, true);

    rig.setZooms({ 2.0, 0.5, 0.5, 0.5 });
    rig.grid->cmdDispMinus_Click();
    expectZooms({ 1.5, 0.5, 0.5, 0.5 });
    expectButtons(true, true);
}

// "x1" after any sequence gives 1.0 everywhere with both step buttons enabled.
TEST_F(DisplayGridZoom, UnitZoomResetsEverything)
{
    rig.setZooms({ 11.0, 0.25, 2.0, 3.0 });
    disableBoth();
    rig.grid->cmdDisp1_Click();
    expectZooms({ 1.0, 1.0, 1.0, 1.0 });
    expectButtons(true, true);
}

// A display that fails its zoom stops the pass there and reaches the caller's report; the buttons stay.
TEST_F(DisplayGridZoom, DisplayFailurePropagates)
{
    rig.display(2).failures.fail(QStringLiteral("Zoom"));
    disableBoth();
    EXPECT_THROW(rig.grid->cmdDispPlus_Click(), ComponentError);
    EXPECT_EQ(rig.log.calls(),
        (QStringList { QStringLiteral("LumoDisplayEx(0).Zoom=1.5"),
            QStringLiteral("LumoDisplayEx(1).Zoom=1.5"), QStringLiteral("LumoDisplayEx(2).Zoom=1.5") }));
    expectButtons(false, false);
}

struct AScopeCase {
    const char* name;
    Qt::CheckState state;
    int mode;
};

class AScopeTable : public ::testing::TestWithParam<AScopeCase> { };

// Catches a grayed box taken as checked and displays skipped or visited out of order.
TEST_P(AScopeTable, SameModeOnAllFourInOrder)
{
    const AScopeCase& row = GetParam();
    GridRig rig;
    rig.grid->chkAScope_Click(row.state);
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("LumoDisplayEx(%1).AScopeMode=%2").arg(i).arg(row.mode);
    EXPECT_EQ(rig.log.calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(CheckStates, AScopeTable,
    ::testing::Values(AScopeCase { "Checked", Qt::Checked, 1 }, AScopeCase { "Unchecked", Qt::Unchecked, 0 },
        AScopeCase { "Grayed", Qt::PartiallyChecked, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
