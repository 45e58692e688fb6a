#include "IniFileReader.h"
#include "ConfigError.h"
#include "ConfigFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>

using namespace std::string_view_literals;

namespace {

// Every entry of a read file as one text line, so that a whole file's reading compares at once.
QStringList linesOf(const IniFile& file)
{
    QStringList seen;
    for (const IniFile::Entry& entry : file.entries()) {
        if (entry.key.isEmpty())
            seen << QStringLiteral("%1: [%2]").arg(entry.line).arg(entry.section);
        else
            seen << QStringLiteral("%1: %2/%3=<%4>")
                        .arg(entry.line)
                        .arg(entry.section, entry.key, entry.value);
    }
    return seen;
}

IniFile parse(std::string_view text)
{
    return IniFileReader::parse(QStringLiteral("t.ini"), QByteArrayView(text.data(), qsizetype(text.size())));
}

// Catches a reader that unpacks, splits or drops what a value says, loses the file order or
// counts lines wrongly (every refusal names a line, so a wrong count sends the operator astray).
TEST(IniFileReader, HandsOnEveryLineAsPlainTextInFileOrder)
{
    const IniFile file = parse("\xEF\xBB\xBF; comment\r\n"
                               "# a comment: width=10000\n"
                               "[Board]   ; the board\n"
                               "  Width =  64  \n"
                               "\n"
                               "images=a.png, b;c.png ; two # files\n"
                               "path=C:\\x\\y#1=2\n"
                               "list=@Variant(\\0\\0\\0H),x\n"
                               "empty=\n"
                               "\t[channel0]\t# tab\n"
                               "source=replay");
    ASSERT_FALSE(file.readRefusal().failed()) << file.readRefusal().reason.toStdString();
    EXPECT_EQ(linesOf(file),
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
    const Outcome refusal = parse(GetParam().text).readRefusal();
    EXPECT_EQ(refusal.code, GetParam().code) << refusal.reason.toStdString();
    EXPECT_TRUE(refusal.reason.startsWith(QStringLiteral("t.ini line %1: ").arg(GetParam().line)))
        << refusal.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, SyntaxTable, ::testing::ValuesIn(kSyntaxCases),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a reader that drops what it read before a broken line: the backend's check must
// still see an unknown key that comes first (it is the operator's first mistake).
TEST(IniFileReader, KeepsWhatCameBeforeTheLineItRefuses)
{
    const IniFile file = parse("[board]\nbackend=aravis\nbroken line\nwidth=1\n");
    EXPECT_EQ(file.readRefusal().code, ConfigError::ConfigSyntax);
    EXPECT_EQ(linesOf(file), QStringList({ "1: [board]", "2: board/backend=<aravis>" }));
    EXPECT_EQ(file.find(u"board", u"backend")->value, QStringLiteral("aravis"));
    EXPECT_EQ(file.find(u"board", u"width"), nullptr);
}

// Catches a file of endless distinct keys kept whole: the reader keeps a bounded number, and
// what it keeps still holds the first key a board does not know.
TEST(IniFileReader, KeepsABoundedNumberOfEntries)
{
    QByteArray text = "[board]\n";
    for (int i = 0; i < 3000; ++i)
        text += "k" + QByteArray::number(i) + "=1\n";
    const IniFile file = IniFileReader::parse(QStringLiteral("t.ini"), text);
    EXPECT_EQ(file.entries().size(), IniFileReader::kMaxEntries);
    EXPECT_EQ(file.readRefusal().code, ConfigError::UnknownKey);
    EXPECT_TRUE(file.readRefusal().reason.startsWith(
        QStringLiteral("t.ini line %1: ").arg(IniFileReader::kMaxEntries + 1)))
        << file.readRefusal().reason.toStdString();
    const Outcome checked = file.check({ "board/width" });
    EXPECT_EQ(checked.code, ConfigError::UnknownKey);
    EXPECT_TRUE(checked.reason.startsWith(QStringLiteral("t.ini line 2: unknown key k0")))
        << checked.reason.toStdString();
}

// Catches repeats chosen by sorted key order (the last one winning unchecked) and unknown
// sections that pass because they are empty.
TEST(IniFile, RefusesUnknownAndRepeatedNamesInAnyCase)
{
    const QSet<QString> known { "board/width", "board/type", "channel0/source" };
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
        const Outcome refusal = parse(row.text).check(known);
        EXPECT_EQ(refusal.code, row.code) << row.text;
        EXPECT_TRUE(refusal.reason.startsWith(QStringLiteral("t.ini line %1: ").arg(row.line)))
            << refusal.reason.toStdString();
    }
    const IniFile file = parse("[board]\ntype=7\n[channel0]\n");
    ASSERT_FALSE(file.check(known).failed());
    EXPECT_EQ(file.find(u"board", u"type")->line, 2);
    EXPECT_EQ(file.find(u"board", u"width"), nullptr);
}

// Catches numbers read by a general-purpose converter (hex, "+", blanks, other scripts' digits)
// and a huge number reported as "no number" instead of out of range.
TEST(IniFile, NumbersArePlainDecimal)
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
        const IniFile file(
            QStringLiteral("t.ini"), { { "board", "width", QString::fromUtf8(row.value), 3 } });
        int64_t value = 5;
        Outcome refusal;
        EXPECT_EQ(file.number(u"board", u"width", -1000, 1000, value, refusal), row.code == 0) << row.value;
        EXPECT_EQ(refusal.code, row.code) << row.value;
        EXPECT_EQ(value, row.read) << row.value;
        if (refusal.failed()) {
            EXPECT_TRUE(refusal.reason.startsWith(QStringLiteral("t.ini line 3: [board] width=")))
                << refusal.reason.toStdString();
        }
    }
    int64_t value = 0;
    Outcome refusal;
    const IniFile extremes(QStringLiteral("t.ini"),
        { { "a", "min", "-9223372036854775808", 1 }, { "a", "max", "9223372036854775807", 2 } });
    EXPECT_TRUE(extremes.number(u"a", u"min", INT64_MIN, INT64_MAX, value, refusal));
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_TRUE(extremes.number(u"a", u"max", INT64_MIN, INT64_MAX, value, refusal));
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
    ASSERT_FALSE(IniFileReader::load(atLimit, bytes).failed());
    EXPECT_EQ(bytes.size(), IniFileReader::kMaxBytes);
    const QString above = folder.write(QStringLiteral("above.ini"), largest + '\n');
    const Outcome refusal = IniFileReader::load(above, bytes);
    EXPECT_EQ(refusal.code, ConfigError::ConfigUnreadable);
    EXPECT_TRUE(refusal.reason.endsWith(above)) << refusal.reason.toStdString();
}

} // namespace

// Catches a refusal built by chained arg(): a path or a reason holding "%2" or "%1" garbled.
TEST(IniFile, RefusalKeepsPathAndReasonAsTheyStand)
{
    const IniFile file(QStringLiteral("/data/100%2 sure/a%1.ini"), {});
    EXPECT_EQ(
        file.refuseLine(7, ConfigError::BadValue, QStringLiteral("value \"50%3\" is out of range")).reason,
        QStringLiteral("/data/100%2 sure/a%1.ini line 7: value \"50%3\" is out of range"));
}
