#pragma once

#include "Twips.h"

#include <Qt>
#include <array>

class LumoDisplayEx;
class LumoImage;
class QAbstractButton;

// The 2x2 grid of displays: layout on every size change, zoom together, A-scope on or off.
class DisplayGrid {
public:
    DisplayGrid(const std::array<LumoDisplayEx*, 4>& displays, LumoImage& image0,
        QAbstractButton& cmdDispMinus, QAbstractButton& cmdDispPlus, ScreenMetrics metrics);

    // The window's outer size (frame and caption included) in twips.
    void layout(float outerWidthTwips, float outerHeightTwips, bool minimized);
    void cmdDispMinus_Click();
    void cmdDispPlus_Click();
    void cmdDisp1_Click();
    void cmdDispFull_Click();
    void chkAScope_Click(Qt::CheckState state);

private:
    void setZoomOnAll(double zoom);
    void enableBothSteps();

    std::array<LumoDisplayEx*, 4> m_displays;
    LumoImage& m_image0;
    QAbstractButton& m_cmdDispMinus;
    QAbstractButton& m_cmdDispPlus;
    ScreenMetrics m_metrics;
};
