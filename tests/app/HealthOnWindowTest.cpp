#include "DisplayHealth.h"
#include "DisplayWidget.h"
#include "SimulatedWindowParts.h"
#include "ZoomMapping.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The real window on the simulated board with the health line on every display.
class HealthOnTheWindow : public ::testing::Test {
protected:
    void start(const char* sample)
    {
        parts.chooser.answers.append(qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/")
            + QString::fromUtf8(sample));
        window = std::make_unique<frmMain>(parts.servicesWithHealth());
        ASSERT_TRUE(window->state().blnVideoOpen);
        ASSERT_NE(window->displayHealth(), nullptr);
    }

    DisplayWidget& display(int i) { return *dynamic_cast<DisplayWidget*>(window->display(i)); }
    QString line(int i) { return window->displayHealth()->text(i); }

    // The line's area as the display shows it differs from the image's own pixels there.
    bool lineDrawn(int i)
    {
        QCoreApplication::sendPostedEvents();
        const QRect area = display(i).captionRect();
        const QImage shown = display(i).viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const ImageFrame& frame = *parts.images[static_cast<size_t>(i)].frame();
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const int level = frame.level(sourceIndex(x, display(i).Zoom(), frame.width),
                    sourceIndex(y, display(i).Zoom(), frame.height));
                differing += shown.pixelColor(x, y) != QColor(level, level, level) ? 1 : 0;
            }
        return !area.isEmpty() && differing > area.width() * area.height() / 4;
    }

    SimulatedWindowParts parts;
    std::unique_ptr<frmMain> window;
};

} // namespace

// At the fit zoom and far zoomed in, each of the four displays carries its channel's line in the
// same place, inside the display, over the picture.
TEST_F(HealthOnTheWindow, EveryDisplayShowsItsLineAtTwoZooms)
{
    start("four-channel.ini");
    window->controls().cmdDispFull->click();
    window->displayHealth()->refresh();
    std::array<QRect, 4> places;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(display(i).viewport()->rect().contains(display(i).captionRect()));
        EXPECT_TRUE(line(i).endsWith(QStringLiteral(" | 0 failed"))) << line(i).toStdString();
        EXPECT_TRUE(lineDrawn(i));
        places[static_cast<size_t>(i)] = display(i).captionRect();
    }
    for (int step = 0; step < 6; ++step)
        window->controls().cmdDispPlus->click();
    ASSERT_GT(display(0).Zoom(), 3.0);
    window->controls().cmdGrab->click();
    parts.clock.now += 250'000;
    window->displayHealth()->refresh();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(display(i).captionRect().topLeft(), places[static_cast<size_t>(i)].topLeft());
        EXPECT_TRUE(lineDrawn(i));
    }
}

// Injected grab errors (every seventh grab of the flaky sample fails) raise the failed count of
// the channel grabbed on its display alone; the window's own error box is shown as before.
TEST_F(HealthOnTheWindow, FailedGrabsCountOnTheDisplay)
{
    start("flaky-grabs.ini");
    for (int grab = 2; grab <= 14; ++grab)
        window->controls().cmdGrab->click();
    ASSERT_EQ(parts.messageBox.shown.size(), 2);
    EXPECT_EQ(parts.messageBox.shown[0].text, QStringLiteral("取込エラー発生 (290)"));
    window->displayHealth()->refresh();
    EXPECT_TRUE(line(0).endsWith(QStringLiteral(" | 2 failed"))) << line(0).toStdString();
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(line(i).endsWith(QStringLiteral(" | 0 failed"))) << line(i).toStdString();
}

// A window given no health reader draws no line: the other boards' windows look as they did.
TEST_F(HealthOnTheWindow, NoReaderNoLine)
{
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
    window = std::make_unique<frmMain>(parts.services());
    EXPECT_EQ(window->displayHealth(), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(display(i).captionRect().isEmpty());
}
