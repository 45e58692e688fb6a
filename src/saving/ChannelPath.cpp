#include "ChannelPath.h"

#include <QDir>

QString channelFilePath(const QString& chosenPath, int channel, QChar separator)
{
    // A path without any separator has an empty folder part, so the name alone gets the prefix.
    const qsizetype nameStart = chosenPath.lastIndexOf(separator) + 1;
    return chosenPath.left(nameStart) + QString::number(channel) + QLatin1Char('_')
        + chosenPath.mid(nameStart);
}

QString channelFilePath(const QString& chosenPath, int channel)
{
    return channelFilePath(chosenPath, channel, QDir::separator());
}
