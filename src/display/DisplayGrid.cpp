/*
 * Sizes and places four displays from display 0's corner, and steps, resets or fits their zoom.
 * The zoom handlers change the displays first and set the two step buttons afterwards, with
 * display 0 alone deciding whether a further step is possible. The displays, the image and the
 * buttons are held by pointer or reference, so they must outlive the grid.
 */
#include "DisplayGrid.h"

#include "GridLayout.h"
#include "LumoDisplayEx.h"
#include "LumoImage.h"
#include "ZoomSteps.h"

#include <QAbstractButton>

DisplayGrid::DisplayGrid(const std::array<LumoDisplayEx*, 4>& displays, LumoImage& image0,
    QAbstractButton& cmdDispMinus, QAbstractButton& cmdDispPlus, ScreenMetrics metrics)
    : m_displays(displays)
    , m_image0(image0)
    , m_cmdDispMinus(cmdDispMinus)
    , m_cmdDispPlus(cmdDispPlus)
    , m_metrics(metrics)
{
}

void DisplayGrid::layout(float outerWidthTwips, float outerHeightTwips, bool minimized)
{
    if (minimized)
        return;
    LumoDisplayEx& display0 = *m_displays[0];
    const float cornerLeft = display0.Left();
    const float cornerTop = display0.Top();
    const GridDisplaySize size = gridDisplaySize(outerWidthTwips, outerHeightTwips, cornerLeft, cornerTop);
    for (LumoDisplayEx* display : m_displays) {
        display->Width(size.width);
        display->Height(size.height);
    }
    // The control holds whole pixels, so the lower row and right column follow the size in force.
    const float width0 = display0.Width();
    const float height0 = display0.Height();
    const float left0 = display0.Left();
    const float top0 = display0.Top();
    const GridLowerRightPlacement place = gridLowerRightPlacement(left0, top0, width0, height0);
    // Only the left of display 1 and the top of display 2 are set here; the other coordinate of
    // each must already line up with display 0.
    m_displays[1]->Left(place.rightColumnLeft);
    m_displays[2]->Top(place.lowerRowTop);
    m_displays[3]->Left(place.rightColumnLeft);
    m_displays[3]->Top(place.lowerRowTop);
}

// Steps each display from its own zoom, so displays with different zooms stay different. The minus
// button is judged after the loop, by the zoom display 0 then has.
void DisplayGrid::cmdDispMinus_Click()
{
    for (LumoDisplayEx* display : m_displays) {
        // A step that would reach 0 or below keeps that display where it is.
        if (const std::optional<double> zoom = zoomedOut(display->Zoom()))
            display->Zoom(*zoom);
    }
    m_cmdDispMinus.setEnabled(zoomOutEnabled(m_displays[0]->Zoom()));
    m_cmdDispPlus.setEnabled(true);
}

// Here zoomedIn() gives a plain value and refuses nothing; display 0's new zoom then decides
// whether plus stays enabled.
void DisplayGrid::cmdDispPlus_Click()
{
    for (LumoDisplayEx* display : m_displays)
        display->Zoom(zoomedIn(display->Zoom()));
    m_cmdDispPlus.setEnabled(zoomInEnabled(m_displays[0]->Zoom()));
    m_cmdDispMinus.setEnabled(true);
}

void DisplayGrid::cmdDisp1_Click()
{
    setZoomOnAll(unitZoom);
    enableBothSteps();
}

void DisplayGrid::cmdDispFull_Click()
{
    LumoDisplayEx& display0 = *m_displays[0];
    const float width0 = display0.Width();
    const float height0 = display0.Height();
    const std::optional<double> zoom
        = fitZoom(width0, height0, m_metrics, m_image0.ImageWidth(), m_image0.ImageHeight());
    // Without a fitting zoom the displays keep theirs, but both step buttons are still enabled.
    if (zoom)
        setZoomOnAll(*zoom);
    enableBothSteps();
}

void DisplayGrid::chkAScope_Click(Qt::CheckState state)
{
    // A grayed box counts as unchecked.
    const int32_t mode = state == Qt::Checked ? 1 : 0;
    for (LumoDisplayEx* display : m_displays)
        display->AScopeMode(mode);
}

void DisplayGrid::setZoomOnAll(double zoom)
{
    for (LumoDisplayEx* display : m_displays)
        display->Zoom(zoom);
}

void DisplayGrid::enableBothSteps()
{
    m_cmdDispPlus.setEnabled(true);
    m_cmdDispMinus.setEnabled(true);
}
