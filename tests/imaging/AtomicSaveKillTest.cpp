#include "FileWriter.h"
#include "ImageBuffer.h"
#include "PartialFileName.h"
#include "ScriptedCalls.h"
#include "TestFrames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList partialsIn(const QString& folder)
{
    QStringList partials;
    for (const QString& name : entriesOf(folder))
        if (PartialFileName::isPartial(QFile::encodeName(name).toStdString()))
            partials << name;
    return partials;
}

// The files of one save: "0_k.png", which replaces an earlier file, and in a set also "1_k.bmp",
// a new one.
class SaveScript {
public:
    SaveScript(const QString& folder, bool inSet, QSize size = QSize(40, 30))
        : m_folder(folder)
        , m_inSet(inSet)
        , m_size(size)
    {
    }

    QStringList names() const
    {
        return m_inSet ? QStringList { QStringLiteral("0_k.png"), QStringLiteral("1_k.bmp") }
                       : QStringList { QStringLiteral("0_k.png") };
    }
    QString pathOf(const QString& name) const { return m_folder + u'/' + name; }

    void save(FileWriter& writer, int level) const
    {
        if (m_inSet)
            writer.BeginSet();
        for (const QString& name : names()) {
            ImageBuffer image;
            image.setFrame(flatFrame(m_size.width(), m_size.height(), static_cast<uint8_t>(level)));
            writer.FilePath(pathOf(name));
            writer.SaveImage(image);
        }
        if (m_inSet)
            writer.EndSet();
    }

private:
    QString m_folder;
    bool m_inSet;
    QSize m_size;
};

// Runs the save in a child process under the script; returns the child's wait status.
int saveInChild(
    const SaveScript& script, ScriptedCalls& calls, int level, int waitOptions = 0, pid_t* child = nullptr)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            FileWriter writer(calls);
            script.save(writer, level);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    if (child)
        *child = pid;
    int status = 0;
    ::waitpid(pid, &status, waitOptions);
    return status;
}

struct KillCase {
    const char* name;
    bool unnamed;
    bool inSet;
    // Large enough for the BMP file to be written directly, past the page cache.
    bool large = false;
};

class KilledSave : public ::testing::TestWithParam<KillCase> { };

// A writer killed before each of its file system calls in turn, in the middle of a save that
// replaces one file (and in a set also makes another): a reader then finds every file either as it
// was or as the save made it, whole; nothing but a temporary under the recognisable partial name;
// and once the next save in the folder (the next program's) is done, no temporary at all. Covers the unnamed
// temporaries and the named ones of file systems without them; the kills that leave a named temporary are
// counted, so that the sweep is seen at work.
TEST_P(KilledSave, LeavesTheOldOrTheNewFileWholeAndTheNextSaveCleansUp)
{
    const KillCase& row = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("images"));
    const QString reference = root.filePath(QStringLiteral("reference"));
    ASSERT_TRUE(QDir().mkdir(folder) && QDir().mkdir(reference));
    const QSize size = row.large ? QSize(1200, 1000) : QSize(40, 30);
    const SaveScript script(folder, row.inSet, size);
    const SaveScript referenceScript(reference, row.inSet, size);

    // The bytes each level gives, from saves no one interrupts.
    FileWriter plain;
    QMap<int, QMap<QString, QByteArray>> bytesOf;
    for (const int level : { 10, 20, 30 }) {
        referenceScript.save(plain, level);
        for (const QString& name : script.names())
            bytesOf[level][name] = contentOf(referenceScript.pathOf(name));
    }
    const QByteArray old = bytesOf[10][QStringLiteral("0_k.png")];

    size_t killedWithAName = 0;
    size_t point = 1;
    for (;; ++point) {
        ASSERT_LT(point, 500u) << "the save never ran to its end";
        put(script.pathOf(QStringLiteral("0_k.png")), old);
        QFile::remove(script.pathOf(QStringLiteral("1_k.bmp")));

        ScriptedCalls calls;
        calls.killBefore = point;
        calls.noUnnamed = !row.unnamed;
        const int status = saveInChild(script, calls, 20);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the save failed without a kill, point " << point;
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "point " << point;

        for (const QString& name : script.names()) {
            const QByteArray seen = contentOf(script.pathOf(name));
            const bool asBefore
                = name == QStringLiteral("0_k.png") ? seen == old : !QFile::exists(script.pathOf(name));
            EXPECT_TRUE(asBefore || seen == bytesOf[20][name])
                << name.toStdString() << " is neither old nor new after a kill at call " << point;
        }
        QStringList others = entriesOf(folder);
        for (const QString& name : script.names())
            others.removeAll(name);
        EXPECT_EQ(others, partialsIn(folder)) << "kill at call " << point;
        killedWithAName += static_cast<size_t>(partialsIn(folder).size());

        FileWriter next;
        script.save(next, 30);
        EXPECT_EQ(entriesOf(folder), script.names())
            << "after the save that followed a kill at call " << point;
        for (const QString& name : script.names())
            EXPECT_EQ(contentOf(script.pathOf(name)), bytesOf[30][name])
                << name.toStdString() << ", point " << point;
    }
    EXPECT_GT(point, 10u) << "too few calls for a save that writes, syncs and renames";
    EXPECT_GT(killedWithAName, 0u) << "no kill point left a named temporary, so none was cleaned up";
}

INSTANTIATE_TEST_SUITE_P(Table, KilledSave,
    ::testing::Values(KillCase { "UnnamedAlone", true, false }, KillCase { "UnnamedInASet", true, true },
        KillCase { "NamedAlone", false, false }, KillCase { "NamedInASet", false, true },
        KillCase { "LargeUnnamedInASet", true, true, true },
        KillCase { "LargeNamedInASet", false, true, true }),
    [](const auto& row) { return std::string(row.param.name); });

struct LiveCase {
    const char* name;
    bool unnamed;
    FileSystemCalls::Call stopBefore;
};

class LiveSave : public ::testing::TestWithParam<LiveCase> { };

// A save still under way in another process, caught while its temporary has a name (unnamed ones
// just before the rename, named ones at the data sync), keeps its temporary through another
// writer's save in the same folder, and then finishes as if nothing had happened.
TEST_P(LiveSave, KeepsItsTemporaryThroughAnotherSaveInTheFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const SaveScript script(root.path(), false);
    put(script.pathOf(QStringLiteral("0_k.png")), QByteArrayLiteral("old"));

    ScriptedCalls calls;
    calls.noUnnamed = !GetParam().unnamed;
    calls.stopSet = true;
    calls.stopBefore = GetParam().stopBefore;
    pid_t child = 0;
    const int status = saveInChild(script, calls, 20, WUNTRACED, &child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the save did not stop where it was told to";
    const QStringList partials = partialsIn(root.path());
    EXPECT_EQ(partials.size(), 1) << entriesOf(root.path()).join(u' ').toStdString();

    FileWriter other;
    ImageBuffer image;
    other.FilePath(root.filePath(QStringLiteral("other.png")));
    other.SaveImage(image);
    EXPECT_EQ(partialsIn(root.path()), partials) << "another save removed a live temporary";

    ::kill(child, SIGCONT);
    int finished = 0;
    ::waitpid(child, &finished, 0);
    ASSERT_TRUE(WIFEXITED(finished));
    EXPECT_EQ(WEXITSTATUS(finished), 0) << "the save failed once it went on";
    EXPECT_EQ(qGray(QImage(script.pathOf(QStringLiteral("0_k.png"))).pixel(1, 1)), 20);
    EXPECT_EQ(
        entriesOf(root.path()), (QStringList { QStringLiteral("0_k.png"), QStringLiteral("other.png") }));
}

INSTANTIATE_TEST_SUITE_P(Table, LiveSave,
    ::testing::Values(LiveCase { "UnnamedBeforeItsRename", true, FileSystemCalls::Call::Rename },
        LiveCase { "NamedWhileItSyncs", false, FileSystemCalls::Call::SyncData }),
    [](const auto& row) { return std::string(row.param.name); });

// The same within one process: a set of one writer holds named temporaries until its end, and
// another writer's save in the folder leaves them be.
TEST(LiveSet, KeepsItsTemporariesThroughAnotherWritersSave)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ScriptedCalls calls;
    calls.noUnnamed = true;
    FileWriter setWriter(calls);
    ImageBuffer image;
    setWriter.BeginSet();
    setWriter.FilePath(root.filePath(QStringLiteral("0_s.bmp")));
    setWriter.SaveImage(image);
    ASSERT_EQ(partialsIn(root.path()).size(), 1);

    FileWriter other;
    other.FilePath(root.filePath(QStringLiteral("other.bmp")));
    other.SaveImage(image);
    EXPECT_EQ(partialsIn(root.path()).size(), 1);
    setWriter.EndSet();
    EXPECT_EQ(
        entriesOf(root.path()), (QStringList { QStringLiteral("0_s.bmp"), QStringLiteral("other.bmp") }));
}

// What the sweep removes is a dead writer's temporary and nothing else: not a name that only
// looks like one, not a folder, and never through a link.
TEST(StaleTemporaries, OnlyADeadWritersTemporaryIsRemoved)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkdir(root.filePath(QStringLiteral("images"))));
    const QString folder = root.filePath(QStringLiteral("images"));
    const QString elsewhere = root.filePath(QStringLiteral("keep.png"));
    put(elsewhere, QByteArrayLiteral("not ours"));
    const QStringList lookalikes { QStringLiteral(".a.png.lumo-partial-ABCDE"),
        QStringLiteral("a.png.lumo-partial-ABCDEF"), QStringLiteral(".a.png.lumo-partial-ABC-EF"),
        QStringLiteral(".a.png.lumo-partial-ABCDEFG") };
    for (const QString& name : lookalikes)
        put(folder + u'/' + name, QByteArrayLiteral("someone's"));
    ASSERT_TRUE(QFile::link(elsewhere, folder + QStringLiteral("/.b.png.lumo-partial-Link01")));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral(".c.png.lumo-partial-Fold01")));
    put(folder + QStringLiteral("/.0_k.png.lumo-partial-Dead01"), QByteArrayLiteral("half an image"));

    FileWriter writer;
    ImageBuffer image;
    writer.FilePath(folder + QStringLiteral("/0_k.png"));
    writer.SaveImage(image);

    QStringList expected = lookalikes;
    expected << QStringLiteral(".b.png.lumo-partial-Link01") << QStringLiteral(".c.png.lumo-partial-Fold01")
             << QStringLiteral("0_k.png");
    expected.sort();
    EXPECT_EQ(entriesOf(folder), expected);
    EXPECT_EQ(contentOf(elsewhere), QByteArrayLiteral("not ours"));
}

} // namespace
