#include "SidecarFile.h"
#include "ComponentError.h"
#include "SetRecord.h"
#include "SmallFileSystem.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// On a real disk that is full but for part of the sidecar's last page, the line that fits only
// part way is cut off again: the file ends with its last whole line, and the failure gives the
// system's reason. Catches a sidecar that ended inside a line and "Unknown error".
TEST(SidecarFile, LineThatFitsPartWayOnAFullDiskIsCutOff)
{
    QString whyNot;
    if (!SmallFileSystem::available(whyNot))
        GTEST_SKIP() << qPrintable(whyNot);
    if (!SmallFileSystem::runHere(int64_t { 64 } * 1024))
        return;
    const QString path = SmallFileSystem::folder() + QStringLiteral("/s.jsonl");
    SidecarFile sidecar(path, SidecarPolicy::New);
    SetRecord record;
    record.files = { QString(300, QLatin1Char('f')) };
    record.set = 1;
    sidecar.append(record);
    // Everything else the disk holds goes to one file, which leaves the sidecar the rest of its page.
    QFile filler(SmallFileSystem::folder() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) == 4096) { }
    while (filler.write(QByteArray(1, 'x')) == 1) { }

    QString failure;
    for (record.set = 2; record.set < 100 && failure.isEmpty(); ++record.set) {
        try {
            sidecar.append(record);
        } catch (const ComponentError& error) {
            failure = error.description();
        }
    }
    EXPECT_EQ(failure,
        QStringLiteral("Cannot write the line of set %1 (No space left on device): %2")
            .arg(record.set - 1)
            .arg(path));
    QByteArray wholeLines;
    for (int set = 1; set < record.set - 1; ++set) {
        SetRecord written = record;
        written.set = set;
        wholeLines += sidecarLine(written);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), wholeLines);
}

} // namespace
