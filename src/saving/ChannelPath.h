#pragma once

#include <QChar>
#include <QString>

// The file of one channel: the chosen path's folder part (up to and including its last
// separator), then the channel digit, "_" and the chosen file name.
QString channelFilePath(const QString& chosenPath, int channel, QChar separator);

// The same with the platform's separator, "\" on Windows and "/" on Linux.
QString channelFilePath(const QString& chosenPath, int channel);
