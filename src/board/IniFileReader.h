#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a board's .ini file holds: every key ("section/key", lower-cased) with its value as text,
// or the error code and one-line reason why the file was refused.
struct IniFileContents {
    int32_t code = 0;
    QString reason;
    QList<QPair<QString, QString>> values;
};

// Reads a board configuration file: it must exist, be a readable file within the size limit and
// hold only sections, key=value lines and comments, and every key must be one of knownKeys.
IniFileContents readIniFile(const QString& path, const QStringList& knownKeys);
