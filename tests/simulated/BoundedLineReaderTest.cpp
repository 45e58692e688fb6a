#include "BoundedLineReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qsizetype kBound = 16;

struct Read {
    BoundedLineReader::Result result;
    QByteArray line;
};

// Every result of the reader over text, up to and with the first that is not a line.
std::vector<Read> readAll(const QByteArray& text, qint64* stoppedAt = nullptr)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("lines"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    BoundedLineReader reader(file, kBound);
    std::vector<Read> reads;
    QByteArray line;
    for (;;) {
        const BoundedLineReader::Result result = reader.next(line);
        reads.push_back({ result, line });
        if (result != BoundedLineReader::Result::Line)
            break;
    }
    if (stoppedAt)
        *stoppedAt = file.pos();
    return reads;
}

using R = BoundedLineReader::Result;

// Catches a line of exactly the bound refused, a longer one taken (or cut and taken as two), a
// last line without its LF lost, and an empty line skipped.
TEST(BoundedLineReader, LinesUpToTheBoundPassAndALongerOneEndsTheReading)
{
    const QByteArray sixteen(kBound, 'a');
    const std::vector<Read> reads = readAll("one\n\n" + sixteen + "\n" + sixteen + "b\nafter\n");
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].line, "one");
    EXPECT_EQ(reads[1].line, "");
    EXPECT_EQ(reads[2].line, sixteen);
    EXPECT_EQ(reads[3].result, R::TooLong);

    const std::vector<Read> last = readAll("one\ntwo");
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[1].line, "two");
    EXPECT_EQ(last[2].result, R::End);
}

// A 1 MiB line is refused once the bound is read: catches a reader that takes the line whole
// (readLine() without a limit, readAll()) before it looks at its length.
TEST(BoundedLineReader, ALongLineIsNotReadWhole)
{
    qint64 stoppedAt = 0;
    const std::vector<Read> reads
        = readAll("short\n" + QByteArray(qsizetype { 1024 } * 1024, 'x') + "\n", &stoppedAt);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].result, R::TooLong);
    EXPECT_TRUE(reads[1].line.isEmpty());
    EXPECT_LE(stoppedAt, 6 + kBound + 1);
}

} // namespace
