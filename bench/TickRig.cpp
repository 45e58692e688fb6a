#include "TickRig.h"

#include "DesignDisplay.h"

#include <QApplication>
#include <QFile>

namespace {

QByteArray boardFile(int width, int height)
{
    return QStringLiteral("[board]\ntype=6\nwidth=%1\nheight=%2\n[timing]\nframe_period_us=0\n")
        .arg(width)
        .arg(height)
        .toUtf8();
}

} // namespace

TickRig::TickRig(int width, int height, double zoom)
{
    m_board.setReasonSink([this](const QString& reason) { m_problem = reason; });
    openBoard(width, height);
    placeDisplays(zoom);
    CaptureControls controls;
    controls.cmdGrab = &m_cmdGrab;
    controls.cmdFreerun = &m_cmdFreerun;
    controls.txtGrabTime = &m_txtGrabTime;
    controls.Timer1 = &m_timer1;
    CaptureComponents components;
    components.video = &m_board;
    components.counter = &m_stopwatch;
    for (size_t i = 0; i < m_images.size(); ++i) {
        components.images[i] = &m_images[i];
        components.displays[i] = m_displays[i].get();
    }
    m_state.blnVideoOpen = true;
    m_state.intFreerun = 1;
    MessageBox& messages = *this;
    m_grab = std::make_unique<GrabControl>(m_state, controls, components, messages, [] {});
}

void TickRig::openBoard(int width, int height)
{
    const QString path = m_folder.path(QStringLiteral("bench.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(boardFile(width, height)) < 0) {
        m_problem = QStringLiteral("cannot write %1").arg(path);
        return;
    }
    file.close();
    m_board.ConfFilePath(path);
    m_board.Open();
    m_board.SetImageType(static_cast<int32_t>(ImageContent::Both));
    m_board.SetChannelMode(2);
    m_board.SelectChannel(0);
    for (int32_t channel = 0; channel < static_cast<int32_t>(m_images.size()); ++channel) {
        int32_t slot = channel;
        m_board.SetupImage(slot, m_images[static_cast<size_t>(channel)]);
        m_board.AttachImage(slot, m_images[static_cast<size_t>(channel)]);
    }
    m_board.Grab();
    int32_t code = 0;
    m_board.GetErrorCode(code);
    if (code != 0 && m_problem.isEmpty())
        m_problem = QStringLiteral("the first grab reports %1").arg(code);
}

void TickRig::placeDisplays(double zoom)
{
    for (size_t i = 0; i < m_displays.size(); ++i) {
        auto display = std::make_unique<DisplayWidget>(DesignDisplay::kMetrics);
        display->Width(DesignDisplay::kWidthTwips);
        display->Height(DesignDisplay::kHeightTwips);
        display->Zoom(zoom);
        display->show();
        m_paintCounters[i] = new PaintCounter(display->viewport());
        m_displays[i] = std::move(display);
    }
    QApplication::processEvents();
}

void TickRig::tick()
{
    m_grab->Timer1_Tick();
    for (const auto& display : m_displays)
        display->viewport()->repaint();
}

int TickRig::paints() const
{
    int total = 0;
    for (const PaintCounter* counter : m_paintCounters)
        total += counter->count();
    return total;
}

void TickRig::show(const QString&, const QString&, MessageIcon, const QString&) { ++m_messages; }
