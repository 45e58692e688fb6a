/*
 * Checks a configuration file against the section/key pairs one backend accepts and gathers its
 * entries into an IniDocument. read() loads the bytes and passes them to parse(), which runs the
 * reader with a SchemaVisitor; the visitor looks each name up in the schema, refuses unknown or
 * repeated ones and keeps the rest in file order. The caller's document is assigned only once the
 * whole text has passed, so a refusal leaves it as it was.
 */
#include "IniSchema.h"

#include "ConfigError.h"
#include "IniFileReader.h"
#include "IniVisitor.h"

#include <QHash>

namespace {

// Collects the entries the schema knows and refuses the rest; what it keeps is bounded by the
// schema, not by the file.
class SchemaVisitor : public IniVisitor {
public:
    explicit SchemaVisitor(const IniSchema& schema)
        : m_schema(schema)
    {
    }

    IniRefusal section(const QString& name, int line) override
    {
        if (!m_schema.knowsSection(name))
            return { ConfigError::UnknownKey, QStringLiteral("unknown section [%1]").arg(name) };
        if (const auto seen = m_sectionLines.constFind(name); seen != m_sectionLines.cend())
            return { ConfigError::ConfigSyntax,
                QStringLiteral("[%1] is given a second time (first on line %2; names are case-insensitive)")
                    .arg(name)
                    .arg(*seen) };
        m_sectionLines.insert(name, line);
        return {};
    }

    IniRefusal entry(const IniEntry& entry) override
    {
        if (!m_schema.knowsKey(entry.section, entry.key))
            return { ConfigError::UnknownKey,
                QStringLiteral("unknown key %1 in [%2]").arg(entry.key, entry.section) };
        // Sections come once each, so a repeat can only be within the current one.
        for (const IniEntry& earlier : m_entries) {
            // A linear scan is enough: unknown keys were refused above and repeats are refused
            // here, so the list never outgrows the schema's keys.
            if (earlier.section == entry.section && earlier.key == entry.key)
                return { ConfigError::ConfigSyntax,
                    QStringLiteral(
                        "%1 is given a second time in [%2] (first on line %3; names are case-insensitive)")
                        .arg(entry.key, entry.section)
                        .arg(earlier.line) };
        }
        m_entries.append(entry);
        return {};
    }

    QList<IniEntry> takeEntries() { return std::move(m_entries); }

private:
    // Held by reference: the schema must outlive the visitor, which parse() keeps on its stack.
    const IniSchema& m_schema;
    QHash<QString, int> m_sectionLines;
    QList<IniEntry> m_entries;
};

} // namespace

IniSchema::IniSchema(const QStringList& sectionKeys)
{
    for (const QString& name : sectionKeys) {
        // "sources/channel0" goes whole into m_keys, and its part before the slash, "sources",
        // into m_sections; further keys of that section add nothing there. Lookups are exact, so a
        // pair given in upper case would never match the lower-cased names.
        m_keys.insert(name);
        m_sections.insert(name.section(QLatin1Char('/'), 0, 0));
    }
}

bool IniSchema::knowsKey(const QString& section, const QString& key) const
{
    return m_keys.contains(section + QLatin1Char('/') + key);
}

IniRefusal IniSchema::read(const QString& path, IniDocument& document) const
{
    QByteArray bytes;
    if (IniRefusal bad = IniFileReader::load(path, bytes); bad.refused())
        return bad;
    return parse(path, bytes, document);
}

IniRefusal IniSchema::parse(const QString& path, QByteArrayView bytes, IniDocument& document) const
{
    SchemaVisitor visitor(*this);
    if (IniRefusal bad = IniFileReader::parse(path, bytes, visitor); bad.refused())
        return bad;
    document = IniDocument(path, visitor.takeEntries());
    return {};
}
