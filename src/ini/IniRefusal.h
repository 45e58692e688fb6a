#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Why a configuration file was refused: an open code (docs/error-codes.md) and one line for the
// operator that names the file and, where there is one, the line. A code of 0 is no refusal.
struct IniRefusal {
    int32_t code = 0;
    QString reason;

    bool refused() const { return code != 0; }

    // The refusal of a whole file ("<what>: <path>").
    static IniRefusal ofFile(int32_t code, const QString& path, const QString& what)
    {
        return { code, QStringLiteral("%1: %2").arg(what, path) };
    }
    // The refusal of one line ("<path> line <n>: <what>").
    static IniRefusal atLine(int32_t code, const QString& path, int line, const QString& what)
    {
        return { code, QStringLiteral("%1 line %2: %3").arg(path).arg(line).arg(what) };
    }
    // A value or line as it may appear in a reason: at most 40 characters, so that a 1 MiB line
    // never becomes a 1 MiB message.
    static QString excerpt(QStringView text)
    {
        constexpr qsizetype kShown = 40;
        if (text.size() <= kShown)
            return text.toString();
        return text.first(kShown).toString() + QStringLiteral("...");
    }
};
