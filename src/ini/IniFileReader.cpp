#include "IniFileReader.h"

#include "ConfigError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
constexpr qsizetype kReadChunk = qsizetype { 64 } * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Names are ASCII on purpose: they are compared case-insensitively, and only ASCII has one case rule.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isName(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isNameChar);
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// A ';' or '#' begins a comment at the start of a line or after a blank; elsewhere it is text, so
// that a file name or a camera id may hold one.
QByteArrayView withoutComment(QByteArrayView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if ((line[i] == ';' || line[i] == '#') && (i == 0 || isBlank(line[i - 1])))
            return line.first(i);
    }
    return line;
}

// The refusal of a file that could not be read at all.
Outcome fileRefusal(int32_t code, const QString& path, const QString& what)
{
    return IniFile(path, {}).refuseFile(code, what);
}

QString shown(QByteArrayView text) { return IniFile::excerpt(QString::fromUtf8(text)); }

// Reads one file's lines into its entries; each method returns a refusal without the location,
// which parse() adds. What it keeps is bounded by kMaxEntries, whatever the file holds.
class LineParser {
public:
    Outcome line(QByteArrayView raw, int number)
    {
        if (Outcome bad = checkCharacters(raw); bad.failed())
            return bad;
        const QByteArrayView text = trimmed(withoutComment(raw));
        if (text.isEmpty())
            return {};
        if (text.front() == '[')
            return section(text, number);
        return entry(text, number);
    }
    QList<IniFile::Entry> takeEntries() { return std::move(m_entries); }

private:
    Outcome checkCharacters(QByteArrayView raw)
    {
        bool ascii = true;
        for (const char c : raw) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte == 0)
                return syntax(QStringLiteral("a NUL byte"));
            if (byte == '\r')
                return syntax(
                    QStringLiteral("a carriage return that ends no line (lines end in LF or CR LF)"));
            if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
                return syntax(QStringLiteral("control character 0x%1").arg(byte, 2, 16, QLatin1Char('0')));
            ascii = ascii && byte < 0x80;
        }
        if (ascii)
            return {};
        // Each line is decoded on its own, so an error names its line.
        const QString decoded = m_decoder.decode(raw);
        if (m_decoder.hasError())
            return syntax(QStringLiteral("not UTF-8 text"));
        return {};
    }

    Outcome section(QByteArrayView text, int number)
    {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return syntax(QStringLiteral("unclosed [section: %1").arg(shown(text)));
        if (close != text.size() - 1)
            return syntax(QStringLiteral("stray characters after ]: %1").arg(shown(text)));
        const QByteArrayView name = text.sliced(1, text.size() - 2);
        if (!isName(name))
            return syntax(QStringLiteral("section name %1 is not letters, digits and _").arg(shown(text)));
        m_section = QString::fromLatin1(name.toByteArray().toLower());
        IniFile::Entry found { m_section, QString(), QString(), number };
        // A repeat is kept and marked: reading goes on, and the file's board refuses it in order.
        found.firstLine = m_sectionLines.value(m_section, 0);
        if (found.firstLine == 0)
            m_sectionLines.insert(m_section, number);
        return keep(std::move(found));
    }

    Outcome entry(QByteArrayView text, int number)
    {
        const qsizetype equals = text.indexOf('=');
        if (equals < 0)
            return syntax(QStringLiteral("neither [section], key=value nor a comment: %1").arg(shown(text)));
        const QByteArrayView key = trimmed(text.first(equals));
        if (!isName(key))
            return syntax(QStringLiteral("key name %1 is not letters, digits and _").arg(shown(key)));
        IniFile::Entry found;
        found.key = QString::fromLatin1(key.toByteArray().toLower());
        if (m_section.isEmpty())
            return { ConfigError::UnknownKey,
                QStringLiteral("key %1 before the first [section]").arg(found.key) };
        found.section = m_section;
        // Not QString::fromUtf8, which would drop a byte order mark at the value's start.
        found.value = m_decoder.decode(trimmed(text.sliced(equals + 1)));
        found.line = number;
        const QString name = found.section + QLatin1Char('/') + found.key;
        found.firstLine = m_keyLines.value(name, 0);
        if (found.firstLine == 0)
            m_keyLines.insert(name, number);
        return keep(std::move(found));
    }

    Outcome keep(IniFile::Entry entry)
    {
        if (m_entries.size() >= IniFileReader::kMaxEntries)
            return { ConfigError::UnknownKey,
                QStringLiteral("more than %1 sections and keys, more than any board knows")
                    .arg(IniFileReader::kMaxEntries) };
        m_entries.append(std::move(entry));
        return {};
    }

    static Outcome syntax(const QString& what) { return { ConfigError::ConfigSyntax, what }; }

    QString m_section;
    // The line of each section's and each "section/key"'s first occurrence.
    QHash<QString, int> m_sectionLines;
    QHash<QString, int> m_keyLines;
    QList<IniFile::Entry> m_entries;
    // Stateless: every line is decoded alone; a byte order mark inside the file is text, not skipped.
    QStringDecoder m_decoder { QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom };
};

} // namespace

Outcome IniFileReader::load(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    if (path.trimmed().isEmpty())
        return { ConfigError::NoConfigPath, QStringLiteral("no configuration file given") };
    const QFileInfo info(path);
    if (!info.exists())
        return fileRefusal(ConfigError::ConfigMissing, path, QStringLiteral("configuration file not found"));
    // Only a regular file: a folder, a FIFO (whose open would block) or a device is refused unopened.
    if (!info.isFile())
        return fileRefusal(
            ConfigError::ConfigUnreadable, path, QStringLiteral("configuration file is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fileRefusal(ConfigError::ConfigUnreadable, path,
            QStringLiteral("configuration file unreadable (%1)").arg(file.errorString()));
    constexpr qsizetype kLimit = kMaxBytes;
    // Read in chunks up to one byte past the limit, whatever size the file claims.
    while (bytes.size() <= kLimit) {
        const qsizetype had = bytes.size();
        bytes.resize(had + std::min(kReadChunk, kLimit + 1 - had));
        const qint64 got = file.read(bytes.data() + had, bytes.size() - had);
        if (got < 0) {
            bytes.clear();
            return fileRefusal(ConfigError::ConfigUnreadable, path,
                QStringLiteral("configuration file could not be read (%1)").arg(file.errorString()));
        }
        bytes.resize(had + got);
        if (got == 0)
            break;
    }
    if (bytes.size() > kLimit) {
        bytes.clear();
        return fileRefusal(ConfigError::ConfigUnreadable, path,
            QStringLiteral("configuration file larger than %1 bytes").arg(kLimit));
    }
    return {};
}

IniFile IniFileReader::read(const QString& path)
{
    QByteArray bytes;
    if (Outcome bad = load(path, bytes); bad.failed())
        return IniFile(path, {}, std::move(bad));
    return parse(path, bytes);
}

IniFile IniFileReader::parse(const QString& path, QByteArrayView bytes)
{
    // Editors on Windows begin UTF-8 files with a byte order mark; only there is it skipped.
    if (bytes.startsWith(kByteOrderMark))
        bytes = bytes.sliced(kByteOrderMark.size());
    LineParser parser;
    int number = 0;
    Outcome refusal;
    while (!bytes.isEmpty()) {
        ++number;
        const qsizetype end = bytes.indexOf('\n');
        QByteArrayView raw = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (Outcome bad = parser.line(raw, number); bad.failed()) {
            refusal = IniFile(path, {}).refuseLine(number, bad.code, bad.reason);
            break;
        }
    }
    return IniFile(path, parser.takeEntries(), std::move(refusal));
}
