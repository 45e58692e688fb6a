/*
 * Resolves names inside one folder and loads the images found there as 8-bit grey levels. The
 * constructor fixes the canonical prefix, locate tests a name against it, and both inspect and
 * read go through locate before an image reader touches the file. Failures come back as an Outcome
 * carrying the caller's code, and none of these methods changes the object.
 */
#include "SeriesFolder.h"

#include "BoardLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace {
// Room for an 8192 x 8192 image decoded at four bytes per pixel, and no more.
constexpr int kAllocationLimitMb = BoardLimits::kMaxSide / 1024 * BoardLimits::kMaxSide / 1024 * 4;

QString sizeText(const QSize& size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }
} // namespace

SeriesFolder::SeriesFolder(const QString& folder)
    : m_folder(folder)
{
    // canonicalFilePath is empty for a folder that does not exist; m_inside then stays empty and
    // locate refuses whatever name it gets. The closing slash keeps /data/run from matching
    // /data/run2/a.bmp.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        m_inside = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
}

QString SeriesFolder::path(const QString& name) const { return QDir(m_folder).filePath(name); }

Outcome SeriesFolder::locate(const QString& name, int32_t code, QString& resolved) const
{
    const QString file = path(name);
    const QFileInfo info(file);
    // exists follows symbolic links, so a link whose target is gone counts as missing.
    if (!info.exists())
        return { code, QStringLiteral("%1 is missing").arg(file) };
    if (!info.isFile())
        return { code, QStringLiteral("%1 is not a regular file").arg(file) };
    resolved = info.canonicalFilePath();
    if (m_inside.isEmpty() || !resolved.startsWith(m_inside))
        return { code, QStringLiteral("%1 leads to %2, outside the series' folder").arg(file, resolved) };
    return {};
}

Outcome SeriesFolder::inspect(const QString& name, int32_t code, QSize& size) const
{
    QString resolved;
    if (Outcome located = locate(name, code, resolved); located.failed())
        return located;
    QImageReader reader(resolved);
    size = reader.size();
    if (!size.isValid())
        return { code,
            QStringLiteral("%1 is not a readable image (%2)").arg(path(name), reader.errorString()) };
    return {};
}

Outcome SeriesFolder::read(const QString& name, QSize size, int32_t code, std::vector<uint8_t>& grey) const
{
    QString resolved;
    if (Outcome located = locate(name, code, resolved); located.failed())
        return located;
    QImageReader reader(resolved);
    reader.setAllocationLimit(kAllocationLimitMb);
    // Comparing the header's size first refuses a wrong image before the cost of decoding it.
    if (reader.size() != size)
        return { code,
            QStringLiteral("%1 is %2, not the series' %3")
                .arg(path(name), sizeText(reader.size()), sizeText(size)) };
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return { code, QStringLiteral("%1 could not be read (%2)").arg(path(name), reader.errorString()) };
    // The copy below takes its bounds from size, so the decoded image has to match it as well as
    // the header.
    if (decoded.size() != size)
        return { code,
            QStringLiteral("%1 is %2, not the series' %3")
                .arg(path(name), sizeText(decoded.size()), sizeText(size)) };
    const QImage levels = decoded.convertToFormat(QImage::Format_Grayscale8);
    const auto width = static_cast<size_t>(size.width());
    grey.resize(width * static_cast<size_t>(size.height()));
    // QImage pads scan lines to a multiple of four bytes: a width of 10 has 12-byte lines, so rows
    // are copied one by one to drop the padding.
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(grey.data() + static_cast<size_t>(y) * width, levels.constScanLine(y), width);
    return {};
}
