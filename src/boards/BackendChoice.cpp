#include "BackendChoice.h"

#include "ChoiceError.h"
#include "IniFileReader.h"
#include "IniVisitor.h"

namespace {

struct BackendWord {
    const char* word;
    BackendChoice::Backend backend;
};

// Every backend a file may name; a new backend adds its row here and nowhere else.
constexpr BackendWord kBackends[] = {
    { "simulated", BackendChoice::Backend::Simulated },
    { "aravis", BackendChoice::Backend::Aravis },
    { "gstreamer", BackendChoice::Backend::GStreamer },
};

// Looks only for [board] backend and stops reading there.
class BackendVisitor : public IniVisitor {
public:
    IniRefusal section(const QString&, int) override { return {}; }
    IniRefusal entry(const IniEntry& entry) override
    {
        if (entry.section == QLatin1String("board") && entry.key == QLatin1String("backend")) {
            m_found = entry;
            m_done = true;
        }
        return {};
    }
    bool done() const override { return m_done; }

    const IniEntry& found() const { return m_found; }

private:
    IniEntry m_found;
    bool m_done = false;
};

} // namespace

bool BackendChoice::fromWord(const QString& word, Backend& backend)
{
    for (const BackendWord& row : kBackends) {
        if (word.compare(QLatin1String(row.word), Qt::CaseInsensitive) == 0) {
            backend = row.backend;
            return true;
        }
    }
    return false;
}

QStringList BackendChoice::words()
{
    QStringList names;
    for (const BackendWord& row : kBackends)
        names << QLatin1String(row.word);
    return names;
}

BackendChoice::Result BackendChoice::read(const QString& path)
{
    Result result;
    BackendVisitor visitor;
    if (IniFileReader::read(path, visitor).refused() || !visitor.done())
        return result;
    const IniEntry& entry = visitor.found();
    if (!fromWord(entry.value, result.backend)) {
        result.backend = Backend::Simulated;
        result.code = ChoiceError::UnknownBackend;
        result.reason = IniRefusal::atLine(result.code, path, entry.line,
            QStringLiteral("[board] backend=%1 names no backend (use %2)")
                .arg(IniRefusal::excerpt(entry.value), words().join(QStringLiteral(", "))))
                            .reason;
    }
    return result;
}
