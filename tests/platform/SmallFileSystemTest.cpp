/*
 * Takes the tmpfs that SmallFileSystem provides and checks it from outside, through QStorageInfo
 * and by writing until the room runs out.
 */
#include "SmallFileSystem.h"

#include <QFile>
#include <QStorageInfo>
#include <gtest/gtest.h>

namespace {

// The test's own small file system is there, of the size asked, and fills up.
TEST(SmallFileSystem, MountsATmpfsOfItsOwnForTheTest)
{
    QString whyNot;
    if (!SmallFileSystem::available(whyNot))
        GTEST_SKIP() << qPrintable(whyNot);
    if (!SmallFileSystem::runHere(int64_t { 64 } * 1024))
        return;
    const QStorageInfo storage(SmallFileSystem::folder());
    EXPECT_EQ(storage.fileSystemType(), QByteArray("tmpfs"));
    EXPECT_LE(storage.bytesTotal(), 64 * 1024);
    QFile file(SmallFileSystem::folder() + QStringLiteral("/fill"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    qint64 written = 0;
    // Unbuffered writes report a full file system at once. The 64 blocks offer 262144 bytes
    // against a limit of 65536, so reaching the loop's bound fails the check below.
    for (int i = 0; i < 64 && file.write(block) == block.size(); ++i)
        written += block.size();
    EXPECT_LT(written, 64 * 4096);
}

} // namespace
