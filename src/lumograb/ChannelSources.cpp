/*
 * Derives a short text per channel from the configuration file alone, without asking the board.
 * The file is read first for the backend it names and then by that backend's parser; a nonzero
 * code from either step ends the work with four empty strings.
 */
#include "ChannelSources.h"

#include "BackendChoice.h"
#include "CameraConfigParser.h"
#include "SimulatedConfigParser.h"

#include <QFileInfo>

namespace {

QString simulatedSource(const ChannelConfig& channel)
{
    switch (channel.source) {
    case ChannelConfig::Source::Pattern:
        return QStringLiteral("pattern");
    case ChannelConfig::Source::Black:
        return QStringLiteral("black");
    case ChannelConfig::Source::Replay:
        break;
    }
    QStringList names;
    for (const QString& image : channel.images)
        names.append(QFileInfo(image).fileName());
    return QStringLiteral("replay ") + names.join(QStringLiteral(", "));
}

} // namespace

// The board has read the file by now and accepted it, so reading it again gives what it uses.
std::array<QString, 4> channelSourcesOf(const QString& configPath)
{
    // Every early return on an error comes before the first element is set, so a result is never
    // half filled.
    std::array<QString, 4> sources;
    const BackendChoice::Result choice = BackendChoice::read(configPath);
    if (choice.code != 0)
        return sources;
    if (choice.backend == BackendChoice::Backend::Aravis) {
        const CameraConfigParser::Result camera = CameraConfigParser::parse(configPath);
        if (camera.code != 0)
            return sources;
        // A channel without a camera gets a word of its own, which keeps it apart from the empty
        // string of a failed read.
        for (size_t i = 0; i < sources.size(); ++i)
            sources[i] = camera.config.cameras[i].isEmpty()
                ? QStringLiteral("none")
                : QStringLiteral("camera ") + camera.config.cameras[i];
        return sources;
    }
    const SimulatedConfigParser::Result board = SimulatedConfigParser::parse(configPath);
    if (board.code != 0)
        return sources;
    for (size_t i = 0; i < sources.size(); ++i)
        sources[i] = simulatedSource(board.config.channels[i]);
    return sources;
}
