#include "IniFileReader.h"
#include "ConfigError.h"
#include "ConfigFolder.h"
#include "IniSchema.h"
#include "IniVisitor.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>

using namespace std::string_view_literals;

namespace {

// Writes every line the reader hands on as one text line, so a whole file's reading compares at once.
class RecordingVisitor : public IniVisitor {
public:
    QStringList seen;
    QString stopAt;

    IniRefusal section(const QString& name, int line) override
    {
        seen << QStringLiteral("%1: [%2]").arg(line).arg(name);
        return {};
    }
    IniRefusal entry(const IniEntry& entry) override
    {
        seen << QStringLiteral("%1: %2/%3=<%4>").arg(entry.line).arg(entry.section, entry.key, entry.value);
        m_done = !stopAt.isEmpty() && entry.key == stopAt;
        return {};
    }
    bool done() const override { return m_done; }

private:
    bool m_done = false;
};

IniRefusal parse(std::string_view text, RecordingVisitor& visitor)
{
    return IniFileReader::parse(
        QStringLiteral("t.ini"), QByteArrayView(text.data(), qsizetype(text.size())), visitor);
}

// Catches a reader that unpacks, splits or drops what a value says, loses the file order or
// counts lines wrongly (every refusal names a line, so a wrong count sends the operator astray).
TEST(IniFileReader, HandsOnEveryLineAsPlainTextInFileOrder)
{
    RecordingVisitor visitor;
    const IniRefusal refusal = parse("\xEF\xBB\xBF; comment\r\n"
                                     "# a comment: width=10000\n"
                                     "[Board]   ; the board\n"
                                     "  Width =  64  \n"
                                     "\n"
                                     "images=a.png, b;c.png ; two # files\n"
                                     "path=C:\\x\\y#1=2\n"
                                     "list=@Variant(\\0\\0\\0H),x\n"
                                     "empty=\n"
                                     "\t[channel0]\t# tab\n"
                                     "source=replay",
        visitor);
    ASSERT_FALSE(refusal.refused()) << refusal.reason.toStdString();
    EXPECT_EQ(visitor.seen,
        QStringList({ "3: [board]", "4: board/width=<64>", "6: board/images=<a.png, b;c.png>",
            "7: board/path=<C:\\x\\y#1=2>", "8: board/list=<@Variant(\\0\\0\\0H),x>", "9: board/empty=<>",
            "10: [channel0]", "11: channel0/source=<replay>" }));
}

struct SyntaxCase {
    const char* name;
    std::string_view text;
    int32_t code;
    int line;
};

// Each row breaks the syntax once; the code and the line named must be those of that mistake.
const SyntaxCase kSyntaxCases[] = {
    { "LineWithoutEquals", "[board]\nwidth 10000 ; note x=1\n", ConfigError::ConfigSyntax, 2 },
    { "CarriageReturnOnlyLineEnds", "[board]\rwidth=10\r", ConfigError::ConfigSyntax, 1 },
    { "CarriageReturnInsideALine", "[board]\nwidth=1\r0\n", ConfigError::ConfigSyntax, 2 },
    { "NulByte",
        "[board]\nwidth=64\0"
        "0\n"sv,
        ConfigError::ConfigSyntax, 2 },
    { "ControlCharacter", "[board]\nwidth=6\x01\n", ConfigError::ConfigSyntax, 2 },
    { "DeleteCharacter", "[board]\n\x7f\n", ConfigError::ConfigSyntax, 2 },
    { "InvalidUtf8", "[board]\ntrigger=\xC3\x28\n", ConfigError::ConfigSyntax, 2 },
    { "InvalidUtf8InAComment", "; caf\xE9\n", ConfigError::ConfigSyntax, 1 },
    { "OverlongUtf8", "[board]\nx=\xC0\xAF\n", ConfigError::ConfigSyntax, 2 },
    { "UnclosedSection", "[board\n", ConfigError::ConfigSyntax, 1 },
    { "CommentInsideTheBrackets", "[board ;x]\n", ConfigError::ConfigSyntax, 1 },
    { "StrayTextAfterSection", "\n[board] junk\n", ConfigError::ConfigSyntax, 2 },
    { "CommentRightAfterBracket", "[board];x\n", ConfigError::ConfigSyntax, 1 },
    { "SectionWithoutName", "[]\n", ConfigError::ConfigSyntax, 1 },
    { "BlanksInSectionName", "[ board ]\n", ConfigError::ConfigSyntax, 1 },
    { "StrayCharacterInSectionName", "[board.x]\n", ConfigError::ConfigSyntax, 1 },
    { "EqualsWithoutKey", "[board]\n=5\n", ConfigError::ConfigSyntax, 2 },
    { "StrayCharacterInKey", "[board]\nwid-th=5\n", ConfigError::ConfigSyntax, 2 },
    { "ColonIsNoSeparator", "[board]\nwidth:5\n", ConfigError::ConfigSyntax, 2 },
    { "NonAsciiKey", "[board]\nw\xC3\xA9=5\n", ConfigError::ConfigSyntax, 2 },
    { "ByteOrderMarkAfterTheStart", "[board]\n\xEF\xBB\xBFwidth=5\n", ConfigError::ConfigSyntax, 2 },
    { "KeyBeforeFirstSection", "; x\nwidth=5\n", ConfigError::UnknownKey, 2 },
};

class SyntaxTable : public ::testing::TestWithParam<SyntaxCase> { };

TEST_P(SyntaxTable, IsRefusedAtItsLine)
{
    RecordingVisitor visitor;
    const IniRefusal refusal = parse(GetParam().text, visitor);
    EXPECT_EQ(refusal.code, GetParam().code) << refusal.reason.toStdString();
    EXPECT_TRUE(refusal.reason.startsWith(QStringLiteral("t.ini line %1: ").arg(GetParam().line)))
        << refusal.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, SyntaxTable, ::testing::ValuesIn(kSyntaxCases),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a visitor's "done" being ignored (BackendChoice would then pay for the whole file) and
// the mistakes after that point being reported to a reader that asked for no more.
TEST(IniFileReader, StopsWhenTheVisitorHasWhatItNeeds)
{
    RecordingVisitor visitor;
    visitor.stopAt = QStringLiteral("backend");
    EXPECT_FALSE(parse("[board]\nbackend=aravis\nbroken line\n", visitor).refused());
    EXPECT_EQ(visitor.seen, QStringList({ "1: [board]", "2: board/backend=<aravis>" }));
}

// Catches repeats chosen by sorted key order (the last one winning unchecked) and unknown
// sections that pass because they are empty.
TEST(IniSchema, RefusesUnknownAndRepeatedNamesInAnyCase)
{
    const IniSchema schema({ "board/width", "board/type", "channel0/source" });
    const struct {
        std::string_view text;
        int32_t code;
        int line;
    } rows[] = {
        { "[board]\nwidth=1\n[channel4]\n", ConfigError::UnknownKey, 3 },
        { "[chanel0]\n", ConfigError::UnknownKey, 1 },
        { "[board]\nheight=1\n", ConfigError::UnknownKey, 2 },
        { "[Board]\nwidth=1\n[board]\ntype=2\n", ConfigError::ConfigSyntax, 3 },
        { "[board]\n[channel0]\n[BOARD]\n", ConfigError::ConfigSyntax, 3 },
        { "[board]\nWidth=1\ntype=2\nWIDTH=99999\n", ConfigError::ConfigSyntax, 4 },
    };
    for (const auto& row : rows) {
        IniDocument document;
        const IniRefusal refusal = schema.parse(
            QStringLiteral("t.ini"), QByteArrayView(row.text.data(), qsizetype(row.text.size())), document);
        EXPECT_EQ(refusal.code, row.code) << row.text;
        EXPECT_TRUE(refusal.reason.startsWith(QStringLiteral("t.ini line %1: ").arg(row.line)))
            << refusal.reason.toStdString();
    }
    IniDocument document;
    ASSERT_FALSE(schema.parse(QStringLiteral("t.ini"), "[board]\ntype=7\n[channel0]\n", document).refused());
    ASSERT_EQ(document.entries().size(), 1);
    EXPECT_EQ(document.find(u"board", u"type")->line, 2);
    EXPECT_EQ(document.find(u"board", u"width"), nullptr);
}

// Catches numbers read by a general-purpose converter (hex, "+", blanks, other scripts' digits)
// and a huge number reported as "no number" instead of out of range.
TEST(IniDocument, NumbersArePlainDecimal)
{
    const struct {
        const char* value;
        int32_t code;
        int64_t read;
    } rows[] = {
        { "42", 0, 42 }, { "-512", 0, -512 }, { "007", 0, 7 }, { "-0", 0, 0 }, { "1000", 0, 1000 },
        { "1001", ConfigError::OutOfRange, 5 }, { "-1001", ConfigError::OutOfRange, 5 },
        { "99999999999999999999", ConfigError::OutOfRange, 5 },
        { "-99999999999999999999", ConfigError::OutOfRange, 5 },
        { "9223372036854775808", ConfigError::OutOfRange, 5 }, { "+5", ConfigError::BadValue, 5 },
        { "-", ConfigError::BadValue, 5 }, { "", ConfigError::BadValue, 5 },
        { "1 0", ConfigError::BadValue, 5 }, { "0x10", ConfigError::BadValue, 5 },
        { "1e3", ConfigError::BadValue, 5 }, { "1.5", ConfigError::BadValue, 5 },
        { "1,2", ConfigError::BadValue, 5 }, { "\\x36\\x34", ConfigError::BadValue, 5 },
        { "@ByteArray(640)", ConfigError::BadValue, 5 },
        { "@Variant(\\0\\0\\0\\x2)", ConfigError::BadValue, 5 }, { "\"64\"", ConfigError::BadValue, 5 },
        { "\xD9\xA3", ConfigError::BadValue, 5 }, // ARABIC-INDIC DIGIT THREE
        { "\xEF\xBC\x91", ConfigError::BadValue, 5 }, // FULLWIDTH DIGIT ONE
    };
    for (const auto& row : rows) {
        const IniDocument document(
            QStringLiteral("t.ini"), { { "board", "width", QString::fromUtf8(row.value), 3 } });
        int64_t value = 5;
        const IniRefusal refusal = document.number(u"board", u"width", -1000, 1000, value);
        EXPECT_EQ(refusal.code, row.code) << row.value;
        EXPECT_EQ(value, row.read) << row.value;
        if (refusal.refused()) {
            EXPECT_TRUE(refusal.reason.startsWith(QStringLiteral("t.ini line 3: [board] width=")))
                << refusal.reason.toStdString();
        }
    }
    int64_t value = 0;
    const IniDocument extremes(QStringLiteral("t.ini"),
        { { "a", "min", "-9223372036854775808", 1 }, { "a", "max", "9223372036854775807", 2 } });
    EXPECT_FALSE(extremes.number(u"a", u"min", INT64_MIN, INT64_MAX, value).refused());
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_FALSE(extremes.number(u"a", u"max", INT64_MIN, INT64_MAX, value).refused());
    EXPECT_EQ(value, INT64_MAX);
}

// Catches reading that trusts the size a file reports (a /proc file says 0 and holds far more),
// ignores a read error, or blocks on a FIFO that nobody writes.
TEST(IniFileReader, ReadsAtMostTheLimitWhateverTheFileClaims)
{
    QByteArray bytes;
    EXPECT_EQ(
        IniFileReader::load(QStringLiteral("/proc/self/pagemap"), bytes).code, ConfigError::ConfigUnreadable);
    EXPECT_TRUE(bytes.isEmpty());
    // Reading our own memory at address 0 fails (EIO): an error, never an empty file.
    EXPECT_EQ(
        IniFileReader::load(QStringLiteral("/proc/self/mem"), bytes).code, ConfigError::ConfigUnreadable);
    EXPECT_EQ(IniFileReader::load(QStringLiteral("/dev/zero"), bytes).code, ConfigError::ConfigUnreadable);
    ConfigFolder folder;
    const QString fifo = folder.path(QStringLiteral("fifo.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(IniFileReader::load(fifo, bytes).code, ConfigError::ConfigUnreadable);

    QByteArray largest = "[board]\n";
    largest += QByteArray(IniFileReader::kMaxBytes - largest.size() - 1, ';') + '\n';
    const QString atLimit = folder.write(QStringLiteral("largest.ini"), largest);
    ASSERT_FALSE(IniFileReader::load(atLimit, bytes).refused());
    EXPECT_EQ(bytes.size(), IniFileReader::kMaxBytes);
    const QString above = folder.write(QStringLiteral("above.ini"), largest + '\n');
    const IniRefusal refusal = IniFileReader::load(above, bytes);
    EXPECT_EQ(refusal.code, ConfigError::ConfigUnreadable);
    EXPECT_TRUE(refusal.reason.endsWith(above)) << refusal.reason.toStdString();
}

} // namespace
