/*
 * Checks which device calls the capture-setting handlers make, in which order and under which
 * state flags. The fixture joins a CaptureRig to a real CaptureSettings; list selections reach the
 * handlers through connected Click signals, while the slider tests set a value and call the
 * handler themselves. Each test then compares the whole call log, so an extra, missing or
 * misplaced call fails it. Flags have to be set before the click or handler call they are meant to
 * govern.
 */
#include "CaptureSettings.h"

#include "CaptureRig.h"
#include "ComponentError.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class CaptureSettingsTest : public ::testing::Test {
protected:
    CaptureSettingsTest()
        : settings(rig.state, rig.controls(), rig.components())
    {
        // The lists raise Click when an entry is selected, as the main window wires them.
        QObject::connect(&rig.cboChannel, &DropDownList::Click, [this] { settings.cboChannel_Click(); });
        QObject::connect(&rig.cboTrigger, &DropDownList::Click, [this] { settings.cboTrigger_Click(); });
        QObject::connect(&rig.cboImageType, &DropDownList::Click, [this] { settings.cboImageType_Click(); });
        rig.state.intChannelCount = 4;
        for (const char* entry : { "CH0", "CH1", "CH2", "CH3", "CH0-1", "CH2-3", "CH4-5", "CH6-7" })
            rig.cboChannel.AddItem(QString::fromUtf8(entry));
        for (int i = 0; i < 3; ++i) {
            rig.cboTrigger.AddItem(QStringLiteral("trigger %1").arg(i));
            rig.cboImageType.AddItem(QStringLiteral("type %1").arg(i));
        }
    }

    // Declared before settings, which is built from its state, controls and components and is
    // destroyed first.
    CaptureRig rig;
    CaptureSettings settings;
};

// deviceCalls leaves out the display refreshes, which the test appends for each position.
struct ChannelClickCase {
    int position;
    QStringList deviceCalls;
};

class ChannelClick : public CaptureSettingsTest, public ::testing::WithParamInterface<ChannelClickCase> { };

// The handler must read the list's position, map it, and refresh all four displays after the
// device calls, also for positions that send nothing.
TEST_P(ChannelClick, SendsMappingThenShowsEveryImage)
{
    const int position = GetParam().position;
    rig.cboChannel.ListIndex(position == 7 ? 6 : 7); // a change, so that the click is raised
    // Opened only after the preliminary move, whose click therefore logs nothing and leaves the
    // log to the selection under test.
    rig.state.blnVideoOpen = true;
    rig.cboChannel.ListIndex(position);
    EXPECT_EQ(rig.log.calls(), GetParam().deviceCalls + CaptureRig::allDisplaysShown());
}

// Positions 0 to 3 select mode 1 and the channel of the same number. Positions 4 and 5 select mode
// 2 and the first channel of the pair, so position 5, "CH2-3", sends channel 2. For 6, 7 and -1
// the log holds the four display refreshes alone.
INSTANTIATE_TEST_SUITE_P(Positions, ChannelClick,
    ::testing::Values(
        ChannelClickCase { 0, { "LumoVideo1.SetChannelMode(1)", "LumoVideo1.SelectChannel(0)" } },
        ChannelClickCase { 3, { "LumoVideo1.SetChannelMode(1)", "LumoVideo1.SelectChannel(3)" } },
        ChannelClickCase { 4, { "LumoVideo1.SetChannelMode(2)", "LumoVideo1.SelectChannel(0)" } },
        ChannelClickCase { 5, { "LumoVideo1.SetChannelMode(2)", "LumoVideo1.SelectChannel(2)" } },
        ChannelClickCase { 6, {} }, ChannelClickCase { 7, {} }, ChannelClickCase { -1, {} }));

// With the device not open a list click must touch neither the device nor the displays.
TEST_F(CaptureSettingsTest, ListClicksDoNothingWhileDeviceIsNotOpen)
{
    // Set so that the closed device is what holds the calls back, not this flag.
    rig.state.blnBinLevelReady = true;
    rig.cboChannel.ListIndex(4);
    rig.cboTrigger.ListIndex(2);
    rig.cboImageType.ListIndex(1);
    EXPECT_EQ(rig.log.calls(), QStringList());
}

// Trigger mode and image type go out as the bare position, without mapping or range test.
TEST_F(CaptureSettingsTest, TriggerAndImageTypePassPositionUnchanged)
{
    rig.state.blnVideoOpen = true;
    // Each position differs from the one before it, so each selection raises a click; -1, no
    // selection, is sent on like the others.
    for (int position : { 0, 1, 2, -1 }) {
        rig.cboTrigger.ListIndex(position);
        rig.cboImageType.ListIndex(position);
    }
    EXPECT_EQ(rig.log.calls(),
        QStringList({ "LumoVideo1.SetTriggerMode(0)", "LumoVideo1.SetImageType(0)",
            "LumoVideo1.SetTriggerMode(1)", "LumoVideo1.SetImageType(1)", "LumoVideo1.SetTriggerMode(2)",
            "LumoVideo1.SetImageType(2)", "LumoVideo1.SetTriggerMode(-1)", "LumoVideo1.SetImageType(-1)" }));
}

// No error handling of their own: a failing call surfaces and stops the handler there.
TEST_F(CaptureSettingsTest, FailingDeviceCallPropagatesAndStopsTheHandler)
{
    rig.state.blnVideoOpen = true;
    rig.video.failures.fail(QStringLiteral("SetChannelMode"));
    // With signals blocked the selection does not run the handler, so the error is thrown by the
    // direct call below and not through Qt's signal delivery, which does not support exceptions.
    rig.cboChannel.blockSignals(true);
    rig.cboChannel.ListIndex(2);
    rig.cboChannel.blockSignals(false);
    EXPECT_THROW(settings.cboChannel_Click(), ComponentError);
    // The failing call itself is logged; SelectChannel(2) and the display refreshes that would
    // follow are not.
    EXPECT_EQ(rig.log.calls(), QStringList({ "LumoVideo1.SetChannelMode(1)" }));
}

// Names a slider without needing a rig, because the parameter tables are built before any fixture
// exists.
enum class Slider { BinLevel, Exposure, Offset };

struct ScrollCase {
    const char* name;
    Slider slider;
    int value;
    bool videoOpen;
    bool binLevelReady;
    const char* text;
    QStringList deviceCalls;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages in place
// of its raw bytes.
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class SliderScroll : public CaptureSettingsTest, public ::testing::WithParamInterface<ScrollCase> {
protected:
    // Two references and a member function pointer let one test body drive all three sliders.
    struct Parts {
        ScrollSlider& slider;
        QLineEdit& text;
        void (CaptureSettings::*handler)();
    };

    Parts parts(Slider slider)
    {
        switch (slider) {
        case Slider::BinLevel:
            return { rig.sldBinLevel, rig.txtBinLevel, &CaptureSettings::sldBinLevel_Scroll };
        case Slider::Exposure:
            return { rig.sldExposure, rig.txtExposure, &CaptureSettings::sldExposure_Scroll };
        // Leaves the switch for the return below it, so that every path returns a value.
        case Slider::Offset:
            break;
        }
        return { rig.sldOffset, rig.txtOffset, &CaptureSettings::sldOffset_Scroll };
    }
};

// The text box is rewritten in the sign-reserving form whatever the state; only an open gate
// sends, and the exposure goes out in microseconds.
TEST_P(SliderScroll, WritesTextAndSendsOnlyThroughItsGate)
{
    const ScrollCase& c = GetParam();
    rig.state.blnVideoOpen = c.videoOpen;
    rig.state.blnBinLevelReady = c.binLevelReady;
    Parts p = parts(c.slider);
    // The fixture connects no slider signals, so setting the value sends nothing and the handler
    // has to be called explicitly.
    p.slider.Value(c.value);
    (settings.*p.handler)();
    EXPECT_EQ(p.text.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(rig.log.calls(), c.deviceCalls);
}

// The bin level needs both flags. Exposure and offset need just the open device: their sent rows
// have blnBinLevelReady false and their closed rows have it true, so a handler testing the wrong
// flag fails. The text keeps a blank where a minus would stand, " 200" against "-512".
INSTANTIATE_TEST_SUITE_P(Gates, SliderScroll,
    ::testing::Values(ScrollCase { "binlevel_sent", Slider::BinLevel, 200, true, true, " 200",
                          { "LumoVideo1.SetBinLevel(200)" } },
        ScrollCase { "binlevel_before_first_setup", Slider::BinLevel, 200, true, false, " 200", {} },
        ScrollCase { "binlevel_device_closed", Slider::BinLevel, 0, false, true, " 0", {} },
        ScrollCase {
            "exposure_1", Slider::Exposure, 1, true, false, " 1", { "LumoVideo1.SetExposure(1000)" } },
        ScrollCase { "exposure_250", Slider::Exposure, 250, true, false, " 250",
            { "LumoVideo1.SetExposure(250000)" } },
        ScrollCase { "exposure_device_closed", Slider::Exposure, 250, false, true, " 250", {} },
        ScrollCase {
            "offset_min", Slider::Offset, -512, true, false, "-512", { "LumoVideo1.SetOffset(-512)" } },
        ScrollCase { "offset_zero", Slider::Offset, 0, true, false, " 0", { "LumoVideo1.SetOffset(0)" } },
        ScrollCase { "offset_device_closed", Slider::Offset, 511, false, true, " 511", {} }),
    [](const auto& row) { return std::string(row.param.name); });

struct ExposureLimitCase {
    int milliseconds;
    bool overflows;
};

class ExposureProduct : public CaptureSettingsTest,
                        public ::testing::WithParamInterface<ExposureLimitCase> { };

// A product beyond 32 bits must fail with an overflow, never reach the device wrapped.
TEST_P(ExposureProduct, OverflowFailsInsteadOfWrapping)
{
    rig.state.blnVideoOpen = true;
    // Widened from 1..250, since the limits under test lie far outside the slider's normal range.
    rig.sldExposure.setRange(INT_MIN, INT_MAX);
    rig.sldExposure.Value(GetParam().milliseconds);
    if (GetParam().overflows) {
        // Caught by hand because the error number is checked too. FAIL returns from the test and
        // does not throw, so the catch cannot hide it.
        try {
            settings.sldExposure_Scroll();
            FAIL() << "no overflow";
        } catch (const ComponentError& error) {
            EXPECT_EQ(error.number(), ErrorNumber::Overflow);
        }
        EXPECT_EQ(rig.log.calls(), QStringList());
    } else {
        settings.sldExposure_Scroll();
        // The LL factor computes the expected number in 64 bits, so the expectation itself cannot
        // wrap.
        EXPECT_EQ(rig.log.calls(),
            QStringList(
                { QStringLiteral("LumoVideo1.SetExposure(%1)").arg(GetParam().milliseconds * 1000LL) }));
    }
    // Checked after both outcomes: the text must show the new value even when the product
    // overflows and nothing is sent.
    EXPECT_EQ(rig.txtExposure.text(),
        QStringLiteral("%1%2").arg(GetParam().milliseconds < 0 ? "" : " ").arg(GetParam().milliseconds));
}

// 2147483 * 1000 = 2147483000 still fits below the 32-bit maximum 2147483647, while 2147484000
// does not. The negative pair brackets -2147483648 in the same way.
INSTANTIATE_TEST_SUITE_P(Limits, ExposureProduct,
    ::testing::Values(ExposureLimitCase { 2147483, false }, ExposureLimitCase { 2147484, true },
        ExposureLimitCase { -2147483, false }, ExposureLimitCase { -2147484, true },
        ExposureLimitCase { INT_MAX, true }));

} // namespace
