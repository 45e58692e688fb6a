/*
 * Looks up entries by section and key and turns values into range-checked integers. number finds
 * the entry, has readDecimal classify its text, and passes a mistake to refuse, which adds the
 * path and the entry's line; an absent key gives an empty refusal.
 */
#include "IniDocument.h"

#include "ConfigError.h"

#include <limits>

namespace {

enum class Decimal { Valid, NotDecimal, TooLarge };

// The magnitude saturates instead of overflowing, so that 99999999999999999999 is a number out
// of every range rather than no number.
Decimal readDecimal(QStringView text, int64_t& value)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.sliced(1) : text;
    // A lone "-" ends here too, so it is no number rather than zero.
    if (digits.isEmpty())
        return Decimal::NotDecimal;
    // 2^63, one more than the largest int64_t, because it is the magnitude of the smallest one.
    constexpr uint64_t kLargest = uint64_t { std::numeric_limits<int64_t>::max() } + 1;
    uint64_t magnitude = 0;
    bool tooLarge = false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Decimal::NotDecimal;
        const auto digit = static_cast<uint64_t>(c.unicode() - u'0');
        // Tests before multiplying, so the product cannot wrap. After 922337203685477580 a final 8
        // gives exactly 2^63 and is taken, while a 9 is too large. The loop runs on after that, so
        // a later letter still makes the text NotDecimal.
        if (magnitude > (kLargest - digit) / 10)
            tooLarge = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (tooLarge || (!negative && magnitude == kLargest))
        return Decimal::TooLarge;
    // Negating while unsigned avoids signed overflow for 2^63, which becomes the smallest int64_t.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return Decimal::Valid;
}

} // namespace

IniDocument::IniDocument(QString path, QList<IniEntry> entries)
    : m_path(std::move(path))
    , m_entries(std::move(entries))
{
}

const IniEntry* IniDocument::find(QStringView section, QStringView key) const
{
    for (const IniEntry& entry : m_entries) {
        if (entry.section == section && entry.key == key)
            return &entry;
    }
    return nullptr;
}

IniRefusal IniDocument::refuse(const IniEntry& entry, int32_t code, const QString& what) const
{
    return IniRefusal::atLine(code, m_path, entry.line, what);
}

IniRefusal IniDocument::number(
    QStringView section, QStringView key, int64_t low, int64_t high, int64_t& value) const
{
    const IniEntry* entry = find(section, key);
    if (!entry)
        return {};
    const QString shown
        = QStringLiteral("[%1] %2=%3").arg(entry->section, entry->key, IniRefusal::excerpt(entry->value));
    // Parsed into a local, so that a refused number leaves the caller's value as it was.
    int64_t parsed = 0;
    const Decimal form = readDecimal(entry->value, parsed);
    if (form == Decimal::NotDecimal)
        return refuse(
            *entry, ConfigError::BadValue, QStringLiteral("%1 is not a plain decimal number").arg(shown));
    if (form == Decimal::TooLarge || parsed < low || parsed > high)
        return refuse(*entry, ConfigError::OutOfRange,
            QStringLiteral("%1 is outside %2..%3").arg(shown).arg(low).arg(high));
    value = parsed;
    return {};
}
