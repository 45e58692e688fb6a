/*
 * Builds the file names of a series' images and checks recorded names against them. extensionOf
 * compares with what imageName itself builds, so both follow one naming rule.
 */
#include "SeriesFileName.h"

namespace {

const QLatin1String kSidecarSuffix(".jsonl");
// The longest file name a Linux file system holds (NAME_MAX), counted in characters here.
constexpr qsizetype kMaxNameLength = 255;

bool extensionCharacter(QChar c)
{
    return c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20
        && c.unicode() != 0x7f && c.category() != QChar::Other_Control;
}

} // namespace

namespace SeriesFileName {

std::optional<QString> stemOf(const QString& sidecarName)
{
    if (!sidecarName.endsWith(kSidecarSuffix))
        return std::nullopt;
    return sidecarName.chopped(kSidecarSuffix.size());
}

// Channel 2, stem "run", set 7 and ".bmp" give "2_run-000007.bmp"; sets above 999999 simply take
// more digits.
QString imageName(const QString& stem, int channel, int32_t set, const QString& extension)
{
    // Put together, not through arg(): a stem may hold "%1".
    return QString::number(channel) + QLatin1Char('_') + stem + QLatin1Char('-')
        + QStringLiteral("%1").arg(set, 6, 10, QLatin1Char('0')) + extension;
}

std::optional<QString> extensionOf(QStringView entry, const QString& stem, int channel, int32_t set)
{
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and takes the whole entry.
    const QStringView name = entry.sliced(entry.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.size() > kMaxNameLength)
        return std::nullopt;
    const QString expected = imageName(stem, channel, set, QString());
    if (!name.startsWith(expected))
        return std::nullopt;
    const QStringView extension = name.sliced(expected.size());
    if (extension.isEmpty())
        return QString();
    // This also tells set numbers apart: "2_run-0000071.bmp" begins with the name of set 7 but
    // goes on with "1", not a dot.
    if (!extension.startsWith(QLatin1Char('.')))
        return std::nullopt;
    for (const QChar c : extension.sliced(1)) {
        if (!extensionCharacter(c))
            return std::nullopt;
    }
    return extension.toString();
}

} // namespace SeriesFileName
