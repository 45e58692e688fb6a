/*
 * Builds one unshare command line that mounts a tmpfs and then runs a program, and uses it to
 * probe the machine, to wrap a caller's program and to re-run the current test. A re-run passes
 * through runHere twice: the parent puts a temporary folder's path in an environment variable and
 * starts the test binary, and the child finds it set and goes on to the test body. The parent then
 * judges the child by its exit and output.
 */
#include "SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr const char* kFolderVariable = "LUMO_SMALL_FS_FOLDER";

QString unshareProgram() { return QStandardPaths::findExecutable(QStringLiteral("unshare")); }

// The shell of the namespace: mount, then run what follows.
QStringList mountThenRun(const QString& folder, int64_t bytes)
{
    // The shell takes the folder as $0 and whatever callers append as "$@", so paths need no
    // quoting of their own. The && keeps the program from running without the mount, and exec
    // passes its exit status straight back.
    return { unshareProgram(), QStringLiteral("--mount"), QStringLiteral("--propagation"),
        QStringLiteral("private"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("mount -t tmpfs -o size=%1 lumo-test-fs \"$0\" && exec \"$@\"").arg(bytes), folder };
}

} // namespace

bool SmallFileSystem::available(QString& whyNot)
{
    // Probed once per process; an empty reason means the mount worked.
    static const QString reason = [] {
        if (unshareProgram().isEmpty())
            return QStringLiteral("unshare(1) is not installed");
        QTemporaryDir probe;
        QProcess process;
        QStringList command = mountThenRun(probe.path(), 65536);
        // This does nothing and exits 0, so a failure comes from unshare, the shell or the mount.
        command << QStringLiteral("/bin/true");
        process.start(command.takeFirst(), command);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return QStringLiteral(
                "this machine does not let a test mount a tmpfs in a namespace of its own (%1)")
                .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return QString();
    }();
    whyNot = reason;
    return reason.isEmpty();
}

QStringList SmallFileSystem::wrapped(
    const QString& folder, int64_t bytes, const QString& program, const QStringList& arguments)
{
    QStringList command = mountThenRun(folder, bytes);
    command << program << arguments;
    return command;
}

QString SmallFileSystem::folder() { return qEnvironmentVariable(kFolderVariable); }

bool SmallFileSystem::runHere(int64_t bytes)
{
    // A set variable marks the child; without this return it would start a child of its own.
    if (!folder().isEmpty())
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(
        QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QTemporaryDir mountPoint;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), mountPoint.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = wrapped(mountPoint.path(), bytes, QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=%1").arg(name) });
    child.start(command.takeFirst(), command);
    // False after five minutes, or when the child could not start.
    const bool finished = child.waitForFinished(300000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "the test in its own file system failed:\n"
        << output.constData();
    // The child reports that it ran the test, so that a filter that matched nothing is no pass.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    return false;
}
