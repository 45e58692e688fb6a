#include "SeriesNames.h"

#include "ChannelPath.h"

namespace {

// The chosen path split at the last dot of its file name; the dot belongs to the extension.
struct SplitName {
    QString stem; // the folder part and the name up to its last dot
    QString extension; // ".EXT", or empty for a name without a dot
};

SplitName split(const QString& chosenPath)
{
    const qsizetype nameStart = chosenPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return { chosenPath, QString() };
    return { chosenPath.left(dot), chosenPath.mid(dot) };
}

} // namespace

QString seriesFilePath(const QString& chosenPath, int channel, int set)
{
    const SplitName name = split(chosenPath);
    const QString numbered
        = name.stem + QStringLiteral("-%1").arg(set, 6, 10, QLatin1Char('0')) + name.extension;
    return channelFilePath(numbered, channel);
}

QString sidecarPath(const QString& chosenPath) { return split(chosenPath).stem + QStringLiteral(".jsonl"); }
