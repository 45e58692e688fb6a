#include "ReservedOutput.h"

#include <QTemporaryFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray contentOf(QTemporaryFile& file)
{
    file.seek(0);
    return file.readAll();
}

// What anything else in the process writes to descriptor 1 goes to standard error; the program's
// own lines reach standard output, and descriptor 1 is its output again afterwards.
TEST(ReservedOutput, KeepsStandardOutputForTheProgramsLines)
{
    QTemporaryFile output;
    QTemporaryFile errors;
    ASSERT_TRUE(output.open() && errors.open());
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    dup2(output.handle(), STDOUT_FILENO);
    dup2(errors.handle(), STDERR_FILENO);
    {
        const ReservedOutput reserved;
        std::fputs("result line\n", reserved.stream());
        ASSERT_EQ(write(STDOUT_FILENO, "a library's dump\n", 17), 17);
        std::printf("printf\n");
    }
    ASSERT_EQ(write(STDOUT_FILENO, "after\n", 6), 6);
    std::fflush(stdout);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    EXPECT_EQ(contentOf(output), QByteArray("result line\nafter\n"));
    EXPECT_EQ(contentOf(errors), QByteArray("a library's dump\nprintf\n"));
}

} // namespace
