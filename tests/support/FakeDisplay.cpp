/*
 * Stands in for a display control: placement goes through the real QWidget geometry, converted
 * between twips and pixels, while the other operations are recorded in the shared log. Those write
 * their entry before the failure check, so a call that throws still appears in the sequence, and
 * they change state only after it.
 */
#include "FakeDisplay.h"

#include "FakeImage.h"

#include <cmath>

FakeDisplay::FakeDisplay(int index, CallLog& log, ScreenMetrics metrics, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_log(log)
    , m_metrics(metrics)
{
}

QString FakeDisplay::prefix() const { return QStringLiteral("LumoDisplayEx(%1).").arg(m_index); }

// The widget holds whole pixels, so twips that fall between two pixels do not read back as the
// value set.
float FakeDisplay::Left() const { return pixelsToTwips(x(), m_metrics.twipsPerPixelX); }
void FakeDisplay::Left(float twips) { move(twipsToPixels(twips, m_metrics.twipsPerPixelX), y()); }
float FakeDisplay::Top() const { return pixelsToTwips(y(), m_metrics.twipsPerPixelY); }
void FakeDisplay::Top(float twips) { move(x(), twipsToPixels(twips, m_metrics.twipsPerPixelY)); }
float FakeDisplay::Width() const { return pixelsToTwips(width(), m_metrics.twipsPerPixelX); }

void FakeDisplay::Width(float twips)
{
    // Checked before the resize, so a failing call leaves the old size.
    failures.check(QStringLiteral("Width"));
    resize(twipsToPixels(twips, m_metrics.twipsPerPixelX), height());
}

float FakeDisplay::Height() const { return pixelsToTwips(height(), m_metrics.twipsPerPixelY); }

void FakeDisplay::Height(float twips)
{
    failures.check(QStringLiteral("Height"));
    resize(width(), twipsToPixels(twips, m_metrics.twipsPerPixelY));
}

double FakeDisplay::Zoom() const { return m_zoom; }

void FakeDisplay::Zoom(double zoom)
{
    m_log.add(prefix() + QStringLiteral("Zoom=") + QString::number(zoom));
    failures.check(QStringLiteral("Zoom"));
    // The negated comparison also refuses NaN, which zoom <= 0.0 would let through; the previous
    // zoom is kept.
    if (!(zoom > 0.0))
        throw ComponentError(ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_zoom = zoom;
}

void FakeDisplay::AScopeMode(int32_t mode)
{
    m_log.add(prefix() + QStringLiteral("AScopeMode=") + QString::number(mode));
    failures.check(QStringLiteral("AScopeMode"));
    aScopeMode = mode;
}

void FakeDisplay::Reset()
{
    m_log.add(prefix() + QStringLiteral("Reset"));
    failures.check(QStringLiteral("Reset"));
}

void FakeDisplay::ShowImage(LumoImage& image)
{
    m_log.add(prefix() + QStringLiteral("ShowImage(") + FakeImage::nameOf(image) + QStringLiteral(")"));
    failures.check(QStringLiteral("ShowImage"));
}
