/*
 * Shows the statistics of the frame a display holds, refreshed on show and then by a timer that
 * runs until the window is hidden. refresh() reads frame, region, row and level, recomputes the
 * parts whose inputs differ from the cached ones, and hands over to showFigures(), which fills the
 * labels and views from the cache. The checkbox and the markers call showFigures() directly, since
 * they need no new statistics. Hiding drops the cache and sets m_stale, so the next show starts
 * from scratch; the markers survive it.
 */
#include "InspectorWindow.h"

#include "DisplayWidget.h"
#include "ErrorReport.h"
#include "FiguresTable.h"
#include "FrameStatistics.h"
#include "HistogramView.h"
#include "InspectorTexts.h"
#include "ProfileView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A row outside the frame gives an empty vector, which then counts as no profile; a negative width
// is held to 0 before the cast to size_t.
std::vector<uint8_t> levelsOfRow(const ImageFrame& frame, int32_t row)
{
    std::vector<uint8_t> levels;
    if (row < 0 || row >= frame.height)
        return levels;
    levels.resize(static_cast<size_t>(std::max(frame.width, 0)));
    for (int32_t x = 0; x < frame.width; ++x)
        levels[static_cast<size_t>(x)] = frame.level(x, row);
    return levels;
}

} // namespace

InspectorWindow::InspectorWindow(
    DisplayWidget& display, int channel, Level level, const ErrorReport& report, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_display(display)
    , m_level(std::move(level))
    , m_report(report)
    , m_drag(display)
    , m_timer(new QTimer(this))
    , m_frameLine(new QLabel(this))
    , m_histogram(new HistogramView(this))
    , m_logarithmic(new QCheckBox(QStringLiteral("対数表示"), this))
    , m_histogramOf(new QLabel(this))
    , m_figures(new FiguresTable(this))
    , m_regionLine(new QLabel(this))
    , m_aScope(new QGroupBox(this))
    , m_rowLine(new QLabel(this))
    , m_profile(new ProfileView(this))
    , m_markerA(new QLabel(this))
    , m_markerB(new QLabel(this))
    , m_measure(new QLabel(this))
{
    setObjectName(QStringLiteral("inspector%1").arg(channel));
    setWindowTitle(InspectorTexts::title(channel));
    m_logarithmic->setObjectName(QStringLiteral("logarithmic"));
    auto* switches = new QHBoxLayout;
    switches->addWidget(m_histogramOf);
    switches->addStretch(1);
    switches->addWidget(m_logarithmic);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_frameLine);
    column->addLayout(switches);
    column->addWidget(m_histogram, 1);
    column->addWidget(m_figures);
    column->addWidget(m_regionLine);
    column->addWidget(buildProfileGroup(), 1);
    m_aScope->hide();

    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, [this] { m_report.run([this] { refresh(); }); });
    connect(m_logarithmic, &QCheckBox::toggled, this, [this] { m_report.run([this] { showFigures(); }); });
    connect(m_profile, &ProfileView::markerPlaced, this,
        [this](ProfileMarkers::Which which, int32_t at) { m_report.run([&] { placeMarker(which, at); }); });
    // Fills the labels with the no-frame texts before the first refresh.
    showFigures();
}

// The display must outlive this window: m_drag's destructor calls stop(), which reaches for the
// display if it is still being watched.
InspectorWindow::~InspectorWindow() = default;

QWidget* InspectorWindow::buildProfileGroup()
{
    m_aScope->setObjectName(QStringLiteral("aScope"));
    auto* markers = new QHBoxLayout;
    markers->addWidget(m_markerA);
    markers->addWidget(m_markerB);
    markers->addWidget(m_measure);
    markers->addStretch(1);
    // A layout on m_aScope makes the group the parent of the widgets in it, so hiding the group
    // hides them all.
    auto* group = new QVBoxLayout(m_aScope);
    group->addWidget(m_rowLine);
    group->addWidget(m_profile, 1);
    group->addLayout(markers);
    group->addWidget(new QLabel(QStringLiteral("プロファイルの上で左クリック: A、右クリック: B"), m_aScope));
    return m_aScope;
}

void InspectorWindow::refresh()
{
    if (!isVisible())
        return;
    std::shared_ptr<const ImageFrame> frame = m_display.frame();
    const QRect region = m_display.markedRegion();
    const bool aScopeOn = m_display.AScopeMode() != 0;
    const int32_t row = m_display.traceRow();
    const int32_t level = std::clamp(m_level(), 0, 255);

    // A new level needs a redraw but no new statistics, since these are worked out without it.
    bool changed = m_stale || level != m_levelShown;
    // Frames are compared by pointer. m_frame keeps the old one alive, so a different frame cannot
    // turn up at the same address. The comparison has to come before the move below.
    const bool newFrame = m_stale || frame != m_frame;
    if (newFrame) {
        m_frameFigures = frame ? FrameStatistics::of(*frame) : LevelStatistics {};
        m_frame = std::move(frame);
        changed = true;
    }
    // A new frame changes the figures of a region that stayed in place, so newFrame counts here
    // and for the row below.
    if (newFrame || region != m_region) {
        m_regionFigures
            = m_frame && !region.isEmpty() ? FrameStatistics::of(*m_frame, region) : LevelStatistics {};
        m_region = region;
        changed = true;
    }
    if (newFrame || aScopeOn != m_aScopeOn || row != m_row) {
        m_rowLevels = m_frame && aScopeOn ? levelsOfRow(*m_frame, row) : std::vector<uint8_t> {};
        m_aScopeOn = aScopeOn;
        m_row = row;
        changed = true;
    }
    m_levelShown = level;
    m_stale = false;
    if (changed)
        showFigures();
}

void InspectorWindow::placeMarker(ProfileMarkers::Which which, int32_t column)
{
    m_markers.place(which, column);
    showFigures();
}

void InspectorWindow::showFigures()
{
    const bool binaryOnly = m_frame && m_frame->content == ImageContent::Binary;
    const bool hasRegion = !m_region.isEmpty() && m_frame;
    const auto axis
        = m_logarithmic->isChecked() ? HistogramScale::Axis::Logarithmic : HistogramScale::Axis::Linear;
    m_frameLine->setText(InspectorTexts::frameLine(m_frame.get()));
    m_histogramOf->setText(InspectorTexts::histogramOf(hasRegion));
    m_histogram->setHistogram((hasRegion ? m_regionFigures : m_frameFigures).histogram, m_levelShown, axis);
    m_figures->setFigures(FiguresTable::Column::Frame, m_frameFigures, m_levelShown, binaryOnly);
    m_figures->setFigures(FiguresTable::Column::Region, m_regionFigures, m_levelShown, binaryOnly);
    m_regionLine->setText(InspectorTexts::region(hasRegion ? m_region : QRect()));

    m_aScope->setVisible(m_aScopeOn);
    m_rowLine->setText(InspectorTexts::profileRow(m_row));
    m_profile->setProfile(m_rowLevels, m_levelShown, m_markers);
    // The levels are looked up in the current row each time, so a marker keeps its column while
    // its level follows the row.
    m_markerA->setText(InspectorTexts::marker(
        ProfileMarkers::Which::A, m_markers.a, ProfileMarkers::levelAt(m_rowLevels, m_markers.a)));
    m_markerB->setText(InspectorTexts::marker(
        ProfileMarkers::Which::B, m_markers.b, ProfileMarkers::levelAt(m_rowLevels, m_markers.b)));
    m_measure->setText(InspectorTexts::measure(m_markers.measure(m_rowLevels)));
}

void InspectorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_drag.start();
    // isVisible() is already true inside showEvent, so this refresh runs and the window need not
    // wait 100 ms for the first tick.
    m_report.run([this] { refresh(); });
    m_timer->start();
}

void InspectorWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
    m_drag.stop();
    // Nothing is held while hidden: the frame goes back to the board's pool.
    m_frame.reset();
    m_frameFigures = {};
    m_regionFigures = {};
    m_region = {};
    m_rowLevels.clear();
    // The labels keep their old texts while hidden; without this flag, a display with no frame
    // would compare equal to the null m_frame and could leave them standing.
    m_stale = true;
}

// isVisibleTo(this) answers for the group alone; isVisible() would be false whenever the window is
// hidden.
bool InspectorWindow::profileShown() const { return m_aScope->isVisibleTo(this); }

QString InspectorWindow::frameText() const { return m_frameLine->text(); }

QString InspectorWindow::histogramOfText() const { return m_histogramOf->text(); }

QString InspectorWindow::regionText() const { return m_regionLine->text(); }

QString InspectorWindow::rowText() const { return m_rowLine->text(); }

QString InspectorWindow::markerText(ProfileMarkers::Which which) const
{
    return (which == ProfileMarkers::Which::A ? m_markerA : m_markerB)->text();
}

QString InspectorWindow::measureText() const { return m_measure->text(); }
