#include "PaintCount.h"
#include "SimulatedWindowParts.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window on the simulated four-channel board, and its grab-time box.
class GrabTimeBox : public testing::Test {
protected:
    // The parts, with the chooser answering the sample four-channel configuration.
    static SimulatedWindowParts& choosingTheSample(SimulatedWindowParts& parts)
    {
        parts.chooser.answers.append(
            qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
        return parts;
    }

    // A plain box drawn by the style, set up as the grab-time box is, with the given strategy.
    static std::unique_ptr<QLineEdit> plainLike(const QLineEdit& box, QFont::StyleStrategy strategy)
    {
        auto plain = std::make_unique<QLineEdit>(box.text());
        QFont font = box.font();
        font.setStyleStrategy(strategy);
        plain->setFont(font);
        plain->setPalette(box.palette());
        plain->setBackgroundRole(box.backgroundRole());
        plain->setAutoFillBackground(true);
        plain->setAlignment(box.alignment());
        plain->setReadOnly(box.isReadOnly());
        plain->setEnabled(box.isEnabled());
        plain->resize(box.size());
        return plain;
    }

    SimulatedWindowParts parts;
    frmMain window { choosingTheSample(parts).services() };
    QLineEdit& box = *window.controls().txtGrabTime;
};

// The grab time is written on every grab. Catches a box that lets the window beneath it be
// painted again for each new time (its frame's corners are not opaque), and a box made opaque
// with a colour that changes how it looks: its corners show the window's own background.
TEST_F(GrabTimeBox, ANewTimeRepaintsTheBoxAloneAndItsCornersShowTheWindow)
{
    ASSERT_TRUE(window.state().blnVideoOpen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    PaintCount beneath;
    PaintCount own;
    window.installEventFilter(&beneath);
    box.installEventFilter(&own);
    // Whatever the showing left to paint is painted first.
    QCoreApplication::processEvents();
    beneath.paints = 0;
    own.paints = 0;
    // As a grab writes it (a click on Grab would also repaint the button and what is beneath it).
    box.setText(QStringLiteral("12.34ms"));
    QCoreApplication::processEvents();
    EXPECT_GE(own.paints, 1);
    EXPECT_EQ(beneath.paints, 0);

    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint corner = box.geometry().topLeft();
    EXPECT_EQ(shown.pixelColor(corner), window.palette().color(QPalette::Window));
}

// Catches a grab time drawn differently from the plain box's: the box skips the text shaping a new
// time would cost, and keeps its frame as a picture, and every text a grab writes comes out pixel
// for pixel as a plain box with shaping draws it.
TEST_F(GrabTimeBox, WithoutShapingTheTimesLookTheSame)
{
    ASSERT_EQ(box.font().styleStrategy() & QFont::PreferNoShaping, QFont::PreferNoShaping);
    for (const char* text : { "0ms", "0.00ms", "1.23ms", "45.67ms", "89.01ms", "1234.56ms", "-0.50ms" }) {
        box.setText(QString::fromLatin1(text));
        EXPECT_EQ(box.grab().toImage(), plainLike(box, QFont::PreferDefault)->grab().toImage()) << text;
    }
}

// Catches a kept picture of the box's frame that outlives what it was drawn for: after a resize,
// a new palette (of another background too) and disabling, the box must still look exactly like
// a plain box drawn by the style.
TEST_F(GrabTimeBox, ItsFrameFollowsSizePaletteAndState)
{
    box.setText(QStringLiteral("12.34ms"));
    const auto same = [&](const char* step) {
        EXPECT_EQ(box.grab().toImage(), plainLike(box, QFont::PreferNoShaping)->grab().toImage()) << step;
    };
    same("as built");
    box.resize(box.width() + 23, box.height() + 5);
    same("resized");
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, QColor(250, 240, 200));
    palette.setColor(QPalette::Window, QColor(90, 120, 160));
    box.setPalette(palette);
    same("new palette");
    box.setEnabled(false);
    same("disabled");
}

} // namespace
