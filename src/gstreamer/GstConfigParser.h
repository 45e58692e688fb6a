#pragma once

#include "GstConfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// Reads a GStreamer board's .ini file with the simulated board's conventions: the same syntax
// checks, refusal of unknown keys, whole numbers in ranges, and the same open codes.
class GstConfigParser {
public:
    struct Result {
        GstConfig config;
        int32_t code = 0; // a BoardError or GstError open code, 0 when the file is good
        QString reason; // one line for an operator, empty when the file is good
    };
    // One key of the file: lower-cased "section/key", its trimmed value and its line (0 unknown).
    struct Entry {
        QString key;
        QString value;
        int line = 0;
    };

    static Result parse(const QString& path);
    // The checks on values already read, for callers that read the file themselves.
    static Result fromEntries(const QList<Entry>& entries, const QString& folder);
    static const QStringList& knownKeys();

private:
    GstConfigParser(const QList<Entry>& entries, Result& result)
        : m_entries(entries)
        , m_result(result)
    {
    }
    bool fail(int32_t code, const QString& reason);
    const Entry* find(const QString& key) const;
    template <typename Int> bool intKey(const char* key, int64_t low, int64_t high, Int& target);
    bool readNumbers();
    bool readSize();
    bool readSources();

    const QList<Entry>& m_entries;
    Result& m_result;
};
