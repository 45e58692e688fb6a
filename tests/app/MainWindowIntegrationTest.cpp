#include "MainWindowRig.h"

#include "DisplayWidget.h"
#include "DropDownList.h"
#include "SimulatedBoard.h"
#include "SimulatedWindowParts.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The real board, images, displays, writer and stopwatch behind the real window.
class MainWindowWithSimulatedBoard : public ::testing::Test {
protected:
    // Starts the window with one of samples/, chosen at its startup.
    void start(const char* sample)
    {
        const QString root = qEnvironmentVariable("LUMO_SOURCE_DIR");
        ASSERT_FALSE(root.isEmpty());
        parts.chooser.answers.append(root + QStringLiteral("/samples/") + QString::fromUtf8(sample));
        window = std::make_unique<frmMain>(parts.services());
        for (size_t i = 0; i < displays.size(); ++i) {
            displays[i] = dynamic_cast<DisplayWidget*>(window->display(static_cast<int>(i)));
            ASSERT_NE(displays[i], nullptr);
        }
    }

    // The operator reselects the configuration file: the set-up runs again on another sample.
    void reselect(const char* sample)
    {
        parts.chooser.answers.append(qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/")
            + QString::fromUtf8(sample));
        window->SetupVideoDevice();
    }

    SimulatedWindowParts parts;
    std::array<DisplayWidget*, 4> displays {};
    std::unique_ptr<frmMain> window;
};

// The board the window starts with and the one the operator reselects.
struct BoardSwap {
    const char* name;
    const char* first;
    const char* second;
};

void PrintTo(const BoardSwap& swap, std::ostream* os) { *os << swap.first << " then " << swap.second; }

class ReselectionToOtherBoardType : public MainWindowWithSimulatedBoard,
                                    public ::testing::WithParamInterface<BoardSwap> { };

} // namespace

// A startup with the four-channel sample leaves the device ready on CH0 and every display
// showing its channel's image.
TEST_F(MainWindowWithSimulatedBoard, FourChannelSampleStartsReady)
{
    start("four-channel.ini");
    ASSERT_TRUE(window);
    EXPECT_TRUE(parts.messageBox.shown.isEmpty()) << parts.messageBox.shown.value(0).text.toStdString();
    EXPECT_TRUE(window->state().blnVideoOpen);
    EXPECT_EQ(parts.board.state(), SimulatedBoard::State::ImagesBound);
    EXPECT_TRUE(window->controls().cmdGrab->isEnabled());
    const DropDownList* channels = window->controls().cboChannel;
    EXPECT_EQ(channels->ListCount(), 6);
    EXPECT_EQ(channels->ListIndex(), 0);
    EXPECT_EQ(channels->currentText(), QStringLiteral("CH0"));
    EXPECT_EQ(parts.sleeper.total, 350);

    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts.images[i].ImageWidth(), 640);
        EXPECT_EQ(parts.images[i].ImageHeight(), 480);
        // At zoom 1 the top left screen pixel is the image's top left pixel, in grey.
        const QImage shot = displays[i]->viewport()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QColor pixel = shot.pixelColor(0, 0);
        const int level = parts.images[i].frame()->level(0, 0);
        EXPECT_EQ(pixel, QColor(level, level, level));
    }

    window->controls().cmdGrab->click();
    EXPECT_TRUE(parts.messageBox.shown.isEmpty());
    EXPECT_TRUE(window->controls().txtGrabTime->text().endsWith(QStringLiteral("ms")));
}

// Every entry of the two-channel board's list grabs, the pair CH0-1 included: sent by position it
// would ask for a channel 2 the board lacks, and the grab would fail with 203.
TEST_F(MainWindowWithSimulatedBoard, EveryTwoChannelEntryGrabs)
{
    start("two-channel.ini");
    ASSERT_TRUE(window);
    DropDownList* channels = window->controls().cboChannel;
    ASSERT_EQ(channels->ListCount(), 3);
    for (int position : { 2, 1, 0 }) {
        channels->ListIndex(position);
        SCOPED_TRACE(channels->currentText().toStdString());
        window->controls().cmdGrab->click();
        EXPECT_TRUE(parts.messageBox.shown.isEmpty()) << parts.messageBox.shown.value(0).text.toStdString();
        parts.messageBox.shown.clear();
    }
}

// The board's reason reaches the error boxes as their detail, the text, title and icon as they
// were: catches a reason read from the wrong moment (after a later call cleared it) or dropped.
TEST_F(MainWindowWithSimulatedBoard, ErrorBoxesCarryTheBoardsReason)
{
    start("fails-to-open.ini");
    ASSERT_TRUE(window);
    ASSERT_EQ(parts.messageBox.shown.size(), 1);
    EXPECT_EQ(parts.messageBox.shown[0].text, QStringLiteral("ビデオデバイスのオープンに失敗しました｡ (5)"));
    EXPECT_EQ(parts.messageBox.shown[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(parts.messageBox.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(
        parts.messageBox.shown[0].detail, QStringLiteral("Open fails with error 5 (faults/open_error)"));

    parts.messageBox.shown.clear();
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/flaky-grabs.ini"));
    window->SetupVideoDevice();
    ASSERT_TRUE(window->state().blnVideoOpen);
    // The set-up's test grab was the first; the seventh fails.
    for (int grab = 2; grab <= 7; ++grab)
        window->controls().cmdGrab->click();
    ASSERT_EQ(parts.messageBox.shown.size(), 1);
    EXPECT_EQ(parts.messageBox.shown[0].text, QStringLiteral("取込エラー発生 (290)"));
    EXPECT_EQ(parts.messageBox.shown[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(parts.messageBox.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(parts.messageBox.shown[0].detail, QStringLiteral("Grab 7 fails with error 290 (faults)"));
}

// The pair CH0-1 after reselecting a board of the other type grabs both its channels: catches a
// channel count kept from the first board, which maps the pair's position to a single channel
// (four to two: channel 2, refused with 203; two to four: nothing sent, channel 0 alone grabbed).
TEST_P(ReselectionToOtherBoardType, PairEntryGrabsBothChannels)
{
    start(GetParam().first);
    ASSERT_TRUE(window);
    reselect(GetParam().second);
    ASSERT_TRUE(window->state().blnVideoOpen);
    ASSERT_TRUE(parts.messageBox.shown.isEmpty()) << parts.messageBox.shown.value(0).text.toStdString();
    DropDownList* channels = window->controls().cboChannel;
    const int pair = channels->findText(QStringLiteral("CH0-1"));
    ASSERT_GE(pair, 0);
    channels->ListIndex(pair);
    const std::shared_ptr<const ImageFrame> before[] = { parts.images[0].frame(), parts.images[1].frame() };

    window->controls().cmdGrab->click();

    EXPECT_TRUE(parts.messageBox.shown.isEmpty()) << parts.messageBox.shown.value(0).text.toStdString();
    EXPECT_NE(parts.images[0].frame().get(), before[0].get());
    EXPECT_NE(parts.images[1].frame().get(), before[1].get()) << "channel 1 of the pair was not grabbed";
}

INSTANTIATE_TEST_SUITE_P(Boards, ReselectionToOtherBoardType,
    ::testing::Values(BoardSwap { "FourToTwo", "four-channel.ini", "two-channel.ini" },
        BoardSwap { "TwoToFour", "two-channel.ini", "four-channel.ini" }),
    [](const auto& param) { return std::string(param.param.name); });
