#pragma once

#include "ImageFrame.h"
#include "LevelStatistics.h"
#include "ProfileMarkers.h"
#include "RegionDrag.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DisplayWidget;
class ErrorReport;
class FiguresTable;
class HistogramView;
class ProfileView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTimer;

// A small window beside the main window that inspects one display: the histogram of the frame the
// display shows (or of the region marked on it) with the binarization level, the figures of the
// frame and of the region, and in A-scope mode the profile of the row the trace shows, with two
// markers. It reads what the display already holds on a timer of its own, never on a grab, at
// most kRefreshMs apart, and works out the figures again only when the frame, the region or the
// row changed. While it is hidden it holds nothing and costs nothing.
class InspectorWindow : public QWidget {
    Q_OBJECT

public:
    // The binarization level in force, 0..255 (a value outside is held to the range).
    using Level = std::function<int32_t()>;

    static constexpr int kRefreshMs = 100;

    InspectorWindow(DisplayWidget& display, int channel, Level level, const ErrorReport& report,
        QWidget* parent = nullptr);
    ~InspectorWindow() override;

    // Reads the display and the level now and shows what changed; the timer calls it. Nothing
    // while hidden.
    void refresh();

    const QTimer& timer() const { return *m_timer; }
    // The frame the figures are of; null while hidden and while the display shows none.
    const std::shared_ptr<const ImageFrame>& frame() const { return m_frame; }
    const FiguresTable& figures() const { return *m_figures; }
    const HistogramView& histogram() const { return *m_histogram; }
    ProfileView& profile() const { return *m_profile; }
    QCheckBox& logarithmic() const { return *m_logarithmic; }
    bool profileShown() const;
    QString frameText() const;
    QString histogramOfText() const;
    QString regionText() const;
    QString rowText() const;
    QString markerText(ProfileMarkers::Which which) const;
    QString measureText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildProfileGroup();
    void placeMarker(ProfileMarkers::Which which, int32_t column);
    // The texts and views from what was last worked out; cheap, so the switch and the markers
    // show at once.
    void showFigures();

    DisplayWidget& m_display;
    Level m_level;
    const ErrorReport& m_report;
    RegionDrag m_drag;
    QTimer* m_timer;
    QLabel* m_frameLine;
    HistogramView* m_histogram;
    QCheckBox* m_logarithmic;
    QLabel* m_histogramOf;
    FiguresTable* m_figures;
    QLabel* m_regionLine;
    QGroupBox* m_aScope;
    QLabel* m_rowLine;
    ProfileView* m_profile;
    QLabel* m_markerA;
    QLabel* m_markerB;
    QLabel* m_measure;

    // What the figures shown were worked out from.
    bool m_stale = true;
    std::shared_ptr<const ImageFrame> m_frame;
    LevelStatistics m_frameFigures;
    QRect m_region;
    LevelStatistics m_regionFigures;
    bool m_aScopeOn = false;
    int32_t m_row = 0;
    std::vector<uint8_t> m_rowLevels;
    int32_t m_levelShown = 0;
    ProfileMarkers m_markers;
};
