#include "DisplayHealth.h"
#include "DisplayWidget.h"
#include "ImageBuffer.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The areas of the paint events one widget receives.
class PaintLog : public QObject {
public:
    explicit PaintLog(QObject* watched) { watched->installEventFilter(this); }
    QList<QRect> areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            areas.append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// Four real displays showing flat mid-grey frames captured at 1 s, with the health the test sets
// per channel and a clock the test moves.
class HealthOnDisplays : public ::testing::Test {
protected:
    static constexpr uint8_t kLevel = 90;

    void SetUp() override
    {
        window.resize(600, 560);
        for (size_t i = 0; i < 4; ++i) {
            widgets[i] = std::make_unique<DisplayWidget>(ScreenMetrics { 15.0f, 15.0f }, &window);
            widgets[i]->setGeometry(static_cast<int>(i % 2) * 290, static_cast<int>(i / 2) * 270, 276, 259);
            displays[i] = widgets[i].get();
            auto frame = std::make_shared<ImageFrame>();
            frame->width = 320;
            frame->height = 240;
            frame->captureTimeUs = 1'000'000;
            frame->grey.assign(size_t { 320 } * 240, kLevel);
            buffers[i].setFrame(frame);
            images[i] = &buffers[i];
            widgets[i]->ShowImage(buffers[i]);
        }
        health = std::make_unique<DisplayHealth>(
            displays, images, [this](int channel) { return healths.at(static_cast<size_t>(channel)); },
            [this] { return now; });
        window.show();
    }

    // Pixels of the line's area that are not the picture's grey.
    int changedPixels(size_t i)
    {
        QCoreApplication::sendPostedEvents();
        const QImage picture = widgets[i]->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area = widgets[i]->captionRect();
        int changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                changed += picture.pixelColor(x, y) != QColor(kLevel, kLevel, kLevel) ? 1 : 0;
        return changed;
    }

    QWidget window;
    std::array<std::unique_ptr<DisplayWidget>, 4> widgets;
    std::array<LumoDisplayEx*, 4> displays {};
    std::array<ImageBuffer, 4> buffers;
    std::array<LumoImage*, 4> images {};
    std::array<ChannelHealth, 4> healths {};
    int64_t now = 1'000'000;
    std::unique_ptr<DisplayHealth> health;
};

} // namespace

// Each display's line tells its own channel: the rate from the counts between refreshes, the age
// of its image's frame on the board's clock, the failed grabs and the state word.
TEST_F(HealthOnDisplays, EachLineTellsItsChannel)
{
    for (size_t i = 0; i < 4; ++i) {
        healths[i].state = ChannelHealth::State::Live;
        healths[i].failedGrabs = i;
    }
    healths[2].state = ChannelHealth::State::NoSignal;
    healths[3].state = ChannelHealth::State::None;
    health->refresh();
    EXPECT_EQ(health->text(0).toStdString(), "live | - fps | 0 ms | 0 failed");
    for (int step = 1; step <= 4; ++step) {
        now += 250'000;
        for (size_t i = 0; i < 4; ++i)
            healths[i].framesReceived += 5 * (i + 1); // 20, 40, 60 and 80 frames a second
        health->refresh();
    }
    EXPECT_EQ(health->text(0).toStdString(), "live | 20.0 fps | 1.0 s | 0 failed");
    EXPECT_EQ(health->text(1).toStdString(), "live | 40.0 fps | 1.0 s | 1 failed");
    EXPECT_EQ(health->text(2).toStdString(), "no signal | 60.0 fps | 1.0 s | 2 failed");
    EXPECT_EQ(health->text(3).toStdString(), "none | - fps | 1.0 s | 3 failed");
}

// The line is drawn inside the display, in the same place and size at every zoom and over the
// A-scope trace, since it belongs to the display and not to its picture.
TEST_F(HealthOnDisplays, DrawnInsideTheDisplayAtEveryZoomAndInAScope)
{
    healths[0].state = ChannelHealth::State::Frozen;
    health->refresh();
    const QRect place = widgets[0]->captionRect();
    EXPECT_TRUE(widgets[0]->viewport()->rect().contains(place));
    EXPECT_GT(place.width(), 40);
    for (const double zoom : { 1.0, 10.5, 0.25 }) {
        widgets[0]->Zoom(zoom);
        for (const int32_t aScope : { 0, 1 }) {
            widgets[0]->AScopeMode(aScope);
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " A-scope " << aScope);
            EXPECT_EQ(widgets[0]->captionRect(), place);
            EXPECT_GT(changedPixels(0), place.width() * place.height() / 4);
        }
    }
    // A narrow display keeps the line inside it, cut short, from the next refresh on.
    widgets[0]->resize(60, 200);
    health->refresh();
    EXPECT_TRUE(widgets[0]->viewport()->rect().contains(widgets[0]->captionRect()));
    EXPECT_LT(widgets[0]->captionRect().width(), place.width());
    EXPECT_EQ(health->text(0).toStdString(), "frozen | - fps | 0 ms | 0 failed");
}

// A refresh repaints a display only where its line lies, and not at all for an unchanged line:
// the grab's paints stay the only full paints of the picture.
TEST_F(HealthOnDisplays, ARefreshRepaintsOnlyALineThatChanged)
{
    healths[1].state = ChannelHealth::State::Live;
    health->refresh();
    QCoreApplication::processEvents();
    PaintLog paints(widgets[1]->viewport());
    health->refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.areas.isEmpty()) << "the same text";
    healths[1].failedGrabs = 1;
    health->refresh();
    QCoreApplication::processEvents();
    ASSERT_EQ(paints.areas.size(), 1);
    EXPECT_TRUE(widgets[1]->captionRect().contains(paints.areas[0]));
    EXPECT_EQ(health->text(1).toStdString(), "live | - fps | 0 ms | 1 failed");
}
