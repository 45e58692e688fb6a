/*
 * Selects a backend by the word in the configuration file and forwards board calls to it. Until
 * open has picked one, only word, close and beforeCall may be used, since the other forwarding
 * calls use the current backend without a test.
 */
#include "BackendChoice.h"

#include "ChoiceError.h"
#include "IniFile.h"

#include <QStringList>

BackendChoice::BackendChoice(BackendTable table)
    : m_table(std::move(table))
    , m_made(m_table.size())
{
}

BackendChoice::~BackendChoice() = default;

// Without an entry the first table row is the default, so the table must not be empty. Matching
// ignores case, and a refusal lists the accepted words.
Outcome BackendChoice::choose(const IniFile& file, const BackendTable& table, size_t& row)
{
    row = 0;
    const IniFile::Entry* entry = file.find(u"board", u"backend");
    if (!entry)
        return {};
    QStringList words;
    for (size_t i = 0; i < table.size(); ++i) {
        if (entry->value.compare(table[i].word, Qt::CaseInsensitive) == 0) {
            row = i;
            return {};
        }
        words << table[i].word;
    }
    return file.refuse(*entry, ChoiceError::UnknownBackend,
        QStringLiteral("[board] backend=%1 names no backend (use %2)")
            .arg(IniFile::excerpt(entry->value), words.join(QStringLiteral(", "))));
}

QString BackendChoice::word() const { return m_current ? m_table[m_row].word : QString(); }

Outcome BackendChoice::open(const IniFile& file, BoardDescription& description)
{
    // Cleared first, so a refused choice leaves no backend current. The one used before is not
    // closed here.
    m_current = nullptr;
    size_t row = 0;
    if (Outcome chosen = choose(file, m_table, row); chosen.failed())
        return chosen;
    // Each backend is made on first use and kept for later opens.
    if (!m_made[row])
        m_made[row] = m_table[row].make();
    m_row = row;
    // Set before opening, so close still reaches a backend whose open failed.
    m_current = m_made[row].get();
    return m_current->open(file, description);
}

void BackendChoice::close()
{
    if (m_current)
        m_current->close();
}

QSize BackendChoice::frameSize(int channel) const { return m_current->frameSize(channel); }

QString BackendChoice::source(int channel) const { return m_current->source(channel); }

ChannelHealth BackendChoice::health(int channel) const { return m_current->health(channel); }

Outcome BackendChoice::apply(BoardSetting changed, const BoardSettings& settings)
{
    return m_current->apply(changed, settings);
}

Outcome BackendChoice::capture(
    const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
{
    return m_current->capture(channels, settings, frames);
}

int64_t BackendChoice::grabBoundUs(const BoardSettings& settings) const
{
    return m_current->grabBoundUs(settings);
}

void BackendChoice::beforeCall(const char* operation, bool open)
{
    if (m_current)
        m_current->beforeCall(operation, open);
}
