/*
 * Writes a board file into the scratch folder, opens the simulated board from it, binds the image
 * buffers and grabs each selection once, so that a failure is known before a benchmark starts
 * timing. Later grabs walk the selections through a shared wrap-around index.
 */
#include "BenchBoard.h"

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

BenchBoard::BenchBoard(int width, int height, Feed feed)
{
    // Set before open(), so that a reason given while opening is kept. The sink captures this, so
    // the object must stay at its address.
    m_board.setReasonSink([this](const QString& reason) { m_problem = reason; });
    open(width, height, feed);
}

void BenchBoard::open(int width, int height, Feed feed)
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
    m_board.SetImageType(static_cast<int32_t>(feed.binary ? ImageContent::Both : ImageContent::Grey));
    m_board.SetChannelMode(feed.channels == 1 ? 1 : 2);
    m_selections = feed.selections();
    for (int32_t channel = 0; channel < static_cast<int32_t>(m_images.size()); ++channel) {
        int32_t slot = channel;
        m_board.SetupImage(slot, m_images[static_cast<size_t>(channel)]);
        m_board.AttachImage(slot, m_images[static_cast<size_t>(channel)]);
    }
    // A reason already stored by the sink is kept over this general text.
    if (!grabAll() && m_problem.isEmpty())
        m_problem = QStringLiteral("the first grab reports an error");
}

void BenchBoard::selectNext()
{
    m_board.SelectChannel(m_selections[m_next]);
    // Feed 4 has the selections 0 and 2, so the index runs 0, 1, 0.
    m_next = (m_next + 1) % m_selections.size();
}

bool BenchBoard::grabNext()
{
    selectNext();
    m_board.Grab();
    int32_t code = 0;
    m_board.GetErrorCode(code);
    return code == 0;
}

bool BenchBoard::grabAll()
{
    bool fine = true;
    // grabNext() stands left of the &&, so a failed grab does not keep the remaining selections
    // from being grabbed.
    for (size_t i = 0; i < m_selections.size(); ++i)
        fine = grabNext() && fine;
    return fine;
}
