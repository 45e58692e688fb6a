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

// The grab time is written on every grab. Catches a box that lets the window beneath it be
// painted again for each new time (its frame's corners are not opaque), and a box made opaque
// with a colour that changes how it looks: its corners show the window's own background.
TEST(GrabTimeBox, ANewTimeRepaintsTheBoxAloneAndItsCornersShowTheWindow)
{
    SimulatedWindowParts parts;
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
    frmMain window(parts.services());
    ASSERT_TRUE(window.state().blnVideoOpen);
    QLineEdit& box = *window.controls().txtGrabTime;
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

} // namespace

namespace {

// Catches a grab time drawn differently from the plain box's: the box skips the text shaping a new
// time would cost, and keeps its frame as a picture, and every text a grab writes comes out pixel
// for pixel as a plain box with shaping draws it.
TEST(GrabTimeBox, WithoutShapingTheTimesLookTheSame)
{
    SimulatedWindowParts parts;
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
    frmMain window(parts.services());
    QLineEdit& box = *window.controls().txtGrabTime;
    ASSERT_EQ(box.font().styleStrategy() & QFont::PreferNoShaping, QFont::PreferNoShaping);
    QLineEdit shaped;
    QFont font = box.font();
    font.setStyleStrategy(QFont::PreferDefault);
    shaped.setFont(font);
    shaped.setPalette(box.palette());
    shaped.setAlignment(box.alignment());
    shaped.setReadOnly(box.isReadOnly());
    shaped.resize(box.size());
    for (const char* text : { "0ms", "0.00ms", "1.23ms", "45.67ms", "89.01ms", "1234.56ms", "-0.50ms" }) {
        box.setText(QString::fromLatin1(text));
        shaped.setText(QString::fromLatin1(text));
        EXPECT_EQ(box.grab().toImage(), shaped.grab().toImage()) << text;
    }
}

} // namespace

namespace {

// Catches a kept picture of the box's frame that outlives what it was drawn for: after a resize,
// a new palette, disabling and a palette of another background, the box must still look exactly
// like a plain box drawn by the style.
TEST(GrabTimeBox, ItsFrameFollowsSizePaletteAndState)
{
    SimulatedWindowParts parts;
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
    frmMain window(parts.services());
    QLineEdit& box = *window.controls().txtGrabTime;
    box.setText(QStringLiteral("12.34ms"));
    const auto plainBox = [&box] {
        auto plain = std::make_unique<QLineEdit>(box.text());
        plain->setFont(box.font());
        plain->setPalette(box.palette());
        plain->setBackgroundRole(box.backgroundRole());
        plain->setAutoFillBackground(true);
        plain->setAlignment(box.alignment());
        plain->setReadOnly(box.isReadOnly());
        plain->setEnabled(box.isEnabled());
        plain->resize(box.size());
        return plain;
    };
    const auto same
        = [&](const char* step) { EXPECT_EQ(box.grab().toImage(), plainBox()->grab().toImage()) << step; };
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
