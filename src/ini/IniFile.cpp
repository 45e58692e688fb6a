/*
 * Answers questions about a configuration file already split into entries, and words its refusals.
 * A parser calls check first, since find returns the first match and would silently pass over a
 * repeated key. After that, number looks a key up, parses it with readDecimal and checks its
 * range. Refusals about a line are put together in refuseLine, so they share one form.
 */
#include "IniFile.h"

#include "ConfigError.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

enum class Decimal { Valid, NotDecimal, TooLarge };

// The magnitude saturates instead of overflowing, so that 99999999999999999999 is a number out
// of every range rather than no number.
Decimal readDecimal(QStringView text, int64_t& value)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty())
        return Decimal::NotDecimal;
    // The limit is 2^63 so that the smallest int64_t can be read; the test after the loop turns
    // the same magnitude down when it has no minus sign.
    constexpr uint64_t kLargest = uint64_t { std::numeric_limits<int64_t>::max() } + 1;
    uint64_t magnitude = 0;
    bool tooLarge = false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Decimal::NotDecimal;
        const auto digit = static_cast<uint64_t>(c.unicode() - u'0');
        // The division rounds down, so this holds exactly when magnitude * 10 + digit would pass
        // kLargest. Once set, tooLarge stays set, whatever digits follow.
        if (magnitude > (kLargest - digit) / 10)
            tooLarge = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (tooLarge || (!negative && magnitude == kLargest))
        return Decimal::TooLarge;
    // For "-5" the unsigned subtraction gives 2^64 - 5, which converts to -5.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return Decimal::Valid;
}

} // namespace

IniFile::IniFile(QString path, QList<Entry> entries, Outcome readRefusal)
    : m_path(std::move(path))
    , m_entries(std::move(entries))
    , m_readRefusal(std::move(readRefusal))
{
}

// A relative path is resolved against the process's current directory.
QString IniFile::folder() const { return QFileInfo(m_path).absolutePath(); }

const IniFile::Entry* IniFile::find(QStringView section, QStringView key) const
{
    for (const Entry& entry : m_entries) {
        // Section lines have an empty key; the last test keeps a lookup with an empty key from
        // returning one. The pointer given back points into m_entries and lives no longer than
        // they do.
        if (entry.key == key && entry.section == section && !entry.key.isEmpty())
            return &entry;
    }
    return nullptr;
}

Outcome IniFile::check(const QSet<QString>& known) const
{
    for (const Entry& entry : m_entries) {
        if (entry.key.isEmpty()) {
            // The slash makes the whole section name count: with "board/width" known, "board"
            // matches but "boa" does not.
            const QString prefix = entry.section + QLatin1Char('/');
            const bool knownSection = std::any_of(
                known.cbegin(), known.cend(), [&](const QString& name) { return name.startsWith(prefix); });
            if (!knownSection)
                return refuse(entry, ConfigError::UnknownKey,
                    QStringLiteral("unknown section [%1]").arg(entry.section));
            // Tested after the name, so a section both unknown and repeated is reported as
            // unknown.
            if (entry.firstLine != 0)
                return refuse(entry, ConfigError::ConfigSyntax,
                    QStringLiteral(
                        "[%1] is given a second time (first on line %2; names are case-insensitive)")
                        .arg(entry.section)
                        .arg(entry.firstLine));
        } else if (!known.contains(entry.section + QLatin1Char('/') + entry.key)) {
            return refuse(entry, ConfigError::UnknownKey,
                QStringLiteral("unknown key %1 in [%2]").arg(entry.key, entry.section));
        } else if (entry.firstLine != 0) {
            return refuse(entry, ConfigError::ConfigSyntax,
                QStringLiteral(
                    "%1 is given a second time in [%2] (first on line %3; names are case-insensitive)")
                    .arg(entry.key, entry.section)
                    .arg(entry.firstLine));
        }
    }
    // Comes last because the entries were read before the reader stopped, so a mistake among them
    // stands earlier in the file.
    return m_readRefusal;
}

// The public template passes a 64-bit copy of the caller's variable and narrows it on success
// without a further check, so low and high must fit the caller's type.
Outcome IniFile::number(QStringView section, QStringView key, int64_t low, int64_t high, int64_t& value) const
{
    const Entry* entry = find(section, key);
    if (!entry)
        return {};
    const QString shown = QStringLiteral("[%1] %2=%3").arg(entry->section, entry->key, excerpt(entry->value));
    int64_t parsed = 0;
    const Decimal form = readDecimal(entry->value, parsed);
    if (form == Decimal::NotDecimal)
        return refuse(
            *entry, ConfigError::BadValue, QStringLiteral("%1 is not a plain decimal number").arg(shown));
    // TooLarge is tested first because parsed is then still 0, which could lie within the range.
    if (form == Decimal::TooLarge || parsed < low || parsed > high)
        return refuse(*entry, ConfigError::OutOfRange,
            QStringLiteral("%1 is outside %2..%3").arg(shown).arg(low).arg(high));
    value = parsed;
    return {};
}

Outcome IniFile::refuseLine(int line, int32_t code, const QString& what) const
{
    // One pass, so that a path or a reason holding "%2" is written as it stands.
    return { code, QStringLiteral("%1 line %2: %3").arg(m_path, QString::number(line), what) };
}

Outcome IniFile::refuseFile(int32_t code, const QString& what) const
{
    return { code, QStringLiteral("%1: %2").arg(what, m_path) };
}

QString IniFile::excerpt(QStringView text)
{
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown)
        return text.toString();
    // A text of 41 characters comes back as its first 40 and three dots, 43 in all.
    return text.first(kShown).toString() + QStringLiteral("...");
}
