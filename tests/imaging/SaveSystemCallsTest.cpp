#include "ComponentError.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "ScriptedCalls.h"
#include "TestFrames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Call = FileSystemCalls::Call;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

class ScriptedSave : public ::testing::Test {
protected:
    QString pathOf(int channel) const { return folder.filePath(QStringLiteral("%1_c.bmp").arg(channel)); }

    // Saves `count` channels, in a set or one by one; a failure is left to the caller.
    void save(int count, bool inSet, uint8_t level)
    {
        if (inSet)
            writer.BeginSet();
        for (int c = 0; c < count; ++c) {
            ImageBuffer image;
            image.setFrame(flatFrame(300, 200, static_cast<uint8_t>(level + c)));
            writer.FilePath(pathOf(c));
            try {
                writer.SaveImage(image);
            } catch (...) {
                if (inSet)
                    writer.EndSet();
                throw;
            }
        }
        if (inSet)
            writer.EndSet();
    }
    size_t countOf(Call call) const
    {
        return static_cast<size_t>(std::count(calls.made.begin(), calls.made.end(), call));
    }
    size_t firstOf(Call call) const
    {
        return static_cast<size_t>(
            std::find(calls.made.begin(), calls.made.end(), call) - calls.made.begin());
    }
    size_t lastOf(Call call) const
    {
        const auto found = std::find(calls.made.rbegin(), calls.made.rend(), call);
        return found == calls.made.rend() ? 0 : static_cast<size_t>(calls.made.rend() - found - 1);
    }

    QTemporaryDir folder;
    ScriptedCalls calls;
    FileWriter writer { calls };
};

// A rename is durable only once its folder is synced, and a file's new name must never reach the
// disk before its data: every file's data is synced before it gets the target's name, and the
// folder is synced after the last name is in. In a set each file's write-back starts at once,
// every data sync comes before the first rename, and the folder is synced once for the four
// files, which is what lets the file system commit them together.
TEST_F(ScriptedSave, DataThenNamesThenTheFolderReachTheDisk)
{
    for (const bool inSet : { false, true }) {
        for (const bool replacing : { false, true }) {
            calls.made.clear();
            save(4, inSet, replacing ? 50 : 10);
            const size_t named = std::max(lastOf(Call::Rename), lastOf(Call::LinkUnnamed));
            ASSERT_EQ(countOf(Call::SyncData), 4u);
            EXPECT_LT(lastOf(Call::SyncData), named);
            EXPECT_GT(lastOf(Call::SyncFolder), named) << "the folder is not synced after the renames";
            EXPECT_EQ(countOf(Call::SyncFolder), inSet ? 1u : 4u);
            if (inSet) {
                EXPECT_EQ(countOf(Call::StartWriteBack), 4u);
                EXPECT_LT(
                    lastOf(Call::SyncData), std::min(firstOf(Call::Rename), firstOf(Call::LinkUnnamed)));
            }
        }
    }
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(qGray(QImage(pathOf(c)).pixel(0, 0)), 50 + c);
    EXPECT_EQ(entriesOf(folder.path()).size(), 4);
}

struct InjectedCase {
    const char* name;
    Call call;
    int error;
    bool inSet;
    // What the save reports (0: saved), and how many of the two files are new all the same (a
    // save alone stops at the first failure).
    int32_t number;
    int newFiles;
};

class InjectedFault : public ScriptedSave, public ::testing::WithParamInterface<InjectedCase> { };

// Failures that a small file system does not produce on demand: a data sync that fails (as on
// NFS or a failing disk), a folder that cannot be synced, a file system without unnamed files,
// and writes that the system takes in small pieces or interrupts. A failed sync leaves the old
// files and no temporary; a failed folder sync is reported, though the files are in place; the
// others are saved whole.
TEST_P(InjectedFault, ReportsWithTheReasonOrSavesWhole)
{
    const InjectedCase& row = GetParam();
    save(2, row.inSet, 10);
    const QByteArray old0 = contentOf(pathOf(0));
    const QByteArray old1 = contentOf(pathOf(1));
    if (row.call == Call::Write) {
        calls.writeLimit = 1000;
        calls.interruptWrites = true;
    } else if (row.call == Call::CreateUnnamed) {
        calls.noUnnamed = true;
    } else {
        calls.failSet = true;
        calls.failing = row.call;
        calls.error = row.error;
    }
    try {
        save(2, row.inSet, 90);
        EXPECT_EQ(row.number, 0) << "saved without a word";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), row.number) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QString::fromLocal8Bit(std::strerror(row.error))))
            << error.description().toStdString();
    }
    if (row.newFiles > 0)
        EXPECT_EQ(qGray(QImage(pathOf(0)).pixel(299, 199)), 90);
    else
        EXPECT_EQ(contentOf(pathOf(0)), old0);
    if (row.newFiles > 1)
        EXPECT_EQ(qGray(QImage(pathOf(1)).pixel(299, 199)), 91);
    else
        EXPECT_EQ(contentOf(pathOf(1)), old1);
    EXPECT_EQ(
        entriesOf(folder.path()), (QStringList { QStringLiteral("0_c.bmp"), QStringLiteral("1_c.bmp") }));
}

INSTANTIATE_TEST_SUITE_P(Table, InjectedFault,
    ::testing::Values(InjectedCase { "DataSyncFails", Call::SyncData, EIO, false, ErrorNumber::DeviceIO, 0 },
        InjectedCase { "DataSyncFailsInASet", Call::SyncData, EIO, true, ErrorNumber::DeviceIO, 0 },
        InjectedCase { "FolderSyncFails", Call::SyncFolder, EIO, false, ErrorNumber::DeviceIO, 1 },
        InjectedCase { "FolderSyncFailsInASet", Call::SyncFolder, EIO, true, ErrorNumber::DeviceIO, 2 },
        InjectedCase { "FolderCannotBeSynced", Call::SyncFolder, EINVAL, true, 0, 2 },
        InjectedCase { "NoUnnamedFiles", Call::CreateUnnamed, 0, true, 0, 2 },
        InjectedCase { "WritesInPiecesAndInterrupted", Call::Write, 0, false, 0, 2 }),
    [](const auto& row) { return std::string(row.param.name); });

// A folder exactly as the writer left it after its own save there is not read again, which keeps
// saving into a folder of thousands of images cheap; a change by anyone else has it read again.
TEST_F(ScriptedSave, ReadsTheFolderAgainOnlyWhenSomeoneElseChangedIt)
{
    save(1, false, 10);
    EXPECT_EQ(countOf(Call::ListFolder), 1u);
    save(1, true, 20);
    EXPECT_EQ(countOf(Call::ListFolder), 1u) << "read again though nothing else changed it";
    // A change of its time stands for anyone else's change, whenever it comes.
    const timespec times[2] = { { 0, UTIME_OMIT }, { 12345, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), times, 0), 0);
    save(1, false, 30);
    EXPECT_EQ(countOf(Call::ListFolder), 2u);
}

} // namespace
