/*
 * Keeps one channel's replay images as raw grey planes and renders grabs from them through a level
 * table. load decodes each file to the board's size and charges it to a pixel budget that the
 * caller carries from channel to channel. render picks a plane by grab number, maps its levels,
 * and takes the 1-bit plane from a cache that holds the images' planes for one cut level at a
 * time. It changes that cache and the scratch plane, so two renders on one object must not
 * overlap.
 */
#include "ReplaySource.h"

#include "Binarizer.h"
#include "LevelTable.h"
#include "PackedBits.h"
#include "SimulatedConfig.h"
#include "SimulatedError.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace {
// Room for an 8192 x 8192 image decoded at four bytes per pixel, and no more.
constexpr int kAllocationLimitMb = BoardLimits::kMaxSide / 1024 * BoardLimits::kMaxSide / 1024 * 4;

bool tooLarge(const QSize& size)
{
    return size.width() > BoardLimits::kMaxSide || size.height() > BoardLimits::kMaxSide;
}
} // namespace

Outcome ReplaySource::decode(const QString& path, int32_t width, int32_t height, std::vector<uint8_t>& plane)
{
    // A folder or a device under this name is reported as not found too.
    if (!QFileInfo(path).isFile())
        return { SimulatedError::ReplayUnreadable, QStringLiteral("replay image not found: %1").arg(path) };
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMb);
    // The header gives the size; a file that claims more than the limit is refused undecoded.
    if (tooLarge(reader.size()))
        return { SimulatedError::ReplayTooLarge,
            QStringLiteral("replay image %1 is %2 x %3, larger than %4 x %4")
                .arg(path)
                .arg(reader.size().width())
                .arg(reader.size().height())
                .arg(BoardLimits::kMaxSide) };
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return { SimulatedError::ReplayUnreadable,
            QStringLiteral("replay image %1 unreadable: %2").arg(path, reader.errorString()) };
    // Tested again on the decoded image: when the format does not give its size beforehand,
    // reader.size() is invalid, -1 x -1, and passes the first test.
    if (tooLarge(decoded.size()))
        return { SimulatedError::ReplayTooLarge,
            QStringLiteral("replay image %1 is larger than %2 x %2").arg(path).arg(BoardLimits::kMaxSide) };
    const QImage grey = decoded.convertToFormat(QImage::Format_Grayscale8);
    plane.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const int rows = std::min(height, grey.height());
    const auto columns = static_cast<size_t>(std::min(width, grey.width()));
    // Copied row by row, since QImage aligns its scan lines to 4 bytes while the plane's rows
    // follow each other without gaps.
    for (int y = 0; y < rows; ++y)
        std::memcpy(plane.data() + static_cast<size_t>(y) * static_cast<size_t>(width), grey.constScanLine(y),
            columns);
    return {};
}

Outcome ReplaySource::load(const QStringList& paths, int32_t width, int32_t height, int64_t& pixelBudget)
{
    m_frames.clear();
    m_bits.clear();
    // A value rawCut never returns, its results being -1 to 255, so the next render that needs a
    // cut sets up the cache anew.
    m_cut = -2;
    m_width = width;
    m_height = height;
    const int64_t pixels = int64_t { width } * height;
    for (const QString& path : paths) {
        // Tested before decoding. With a budget of 5000000 and images of 2048 x 1024, 2097152
        // pixels each, two fit and the third is refused.
        if (pixels > pixelBudget) {
            m_frames.clear();
            return { SimulatedError::ReplayTooLarge,
                QStringLiteral("replay images exceed %1 pixels in all at %2 x %3")
                    .arg(ReplayLimits::kMaxPixels)
                    .arg(width)
                    .arg(height) };
        }
        std::vector<uint8_t> plane;
        Outcome result = decode(path, width, height, plane);
        if (result.failed()) {
            m_frames.clear();
            return result;
        }
        pixelBudget -= pixels;
        m_frames.push_back(std::move(plane));
    }
    return {};
}

size_t ReplaySource::indexOf(int64_t n) const
{
    const auto count = static_cast<int64_t>(m_frames.size());
    // The second step brings a negative n into range: with 3 images, -1 gives index 2. The count
    // must not be 0, so frame and render test for an empty list first.
    return static_cast<size_t>(((n % count) + count) % count);
}

const uint8_t* ReplaySource::frame(int64_t n) const
{
    return m_frames.empty() ? nullptr : m_frames[indexOf(n)].data();
}

std::optional<int32_t> ReplaySource::rawCut(const LevelTable& table, int32_t binLevel)
{
    const auto level = static_cast<uint8_t>(std::clamp(binLevel, 0, 255));
    int32_t cut = -1;
    // The raw levels not above the cut must form one block from 0 up. If 0 to 99 are not above and
    // 100 on are, the cut is 99; if 150 then drops back, 99 is not 149 and there is no single cut.
    for (int raw = 0; raw < 256; ++raw) {
        const bool above = table[static_cast<uint8_t>(raw)] > level;
        if (!above && cut != raw - 1)
            return std::nullopt;
        if (!above)
            cut = raw;
    }
    return cut;
}

void ReplaySource::render(
    int64_t n, const LevelTable& table, int32_t binLevel, uint8_t* grey, uint8_t* binary)
{
    if (m_frames.empty())
        return;
    const std::vector<uint8_t>& raw = m_frames[indexOf(n)];
    if (grey)
        table.apply(raw.data(), grey, raw.size());
    if (!binary)
        return;
    const size_t packed = static_cast<size_t>((m_width + 7) / 8) * static_cast<size_t>(m_height);
    // A rising table keeps the order of the levels, so cutting its levels at binLevel is cutting
    // the raw levels at one raw level: the image's cut plane serves every grab until that changes.
    const std::optional<int32_t> cut = rawCut(table, binLevel);
    // Without a single cut the levels are mapped first and then binarized. This goes through a
    // plane of its own because grey may be null.
    if (!cut) {
        m_scratch.resize(raw.size());
        table.apply(raw.data(), m_scratch.data(), raw.size());
        Binarizer::binarize(m_scratch.data(), m_width, m_height, binLevel, binary);
        return;
    }
    // A new cut drops the cached planes of all images; the empty vectors mark those still to be
    // made.
    if (*cut != m_cut) {
        m_bits.assign(m_frames.size(), {});
        m_cut = *cut;
    }
    std::vector<uint8_t>& bits = m_bits[indexOf(n)];
    if (bits.empty()) {
        bits.resize(packed);
        // At -1 every pixel is 1, raw level 0 included, which no cut at a level from 0 up would
        // give.
        if (*cut < 0)
            PackedBits::fillPlane(bits.data(), m_width, m_height, true);
        else
            Binarizer::binarize(raw.data(), m_width, m_height, *cut, bits.data());
    }
    std::memcpy(binary, bits.data(), packed);
}
