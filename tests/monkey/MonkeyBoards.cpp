/*
 * Builds the list of configuration files that the random operator picks from. The constructor
 * first lists the shipped samples, then writes small boards into a temporary folder through
 * write(), which lists them too, and last adds a path that it never writes. An entry carries the
 * error number its file asks for, and failNumber() finds it by path, so a path must come back
 * exactly as it was handed out.
 */
#include "MonkeyBoards.h"

#include <QFile>

namespace {

const char* const kSamples[] = {
    "four-channel.ini",
    "two-channel.ini",
    "other-board.ini",
    "fails-to-open.ini",
    "flaky-grabs.ini",
    "replay.ini",
    "recorded-series.ini",
    "external-trigger.ini",
    "too-large.ini",
};

// Operations that the main window's handlers call on an open board.
const char* const kFailingOperations[] = {
    "Grab",
    "GetErrorCode",
    "SelectChannel",
    "SetChannelMode",
    "SetTriggerMode",
    "SetImageType",
    "SetBinLevel",
    "SetExposure",
    "SetOffset",
    "GetBinLevel",
    "AttachImage",
    "SetupImage",
    "Close",
    "Open",
};

} // namespace

MonkeyBoards::MonkeyBoards()
{
    const QString samples = qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/");
    for (const char* sample : kSamples)
        m_boards.append({ samples + QString::fromLatin1(sample), 0 });

    const QString small = QStringLiteral("[board]\ntype=%1\npair_factor=%2\nwidth=48\nheight=32\n"
                                         "[timing]\nframe_period_us=0\n");
    write(QStringLiteral("every-third-grab-fails.ini"),
        small.arg(6).arg(1) + QStringLiteral("[faults]\ngrab_error=77\ngrab_error_every=3\n"));
    write(QStringLiteral("fails-after-five.ini"),
        small.arg(7).arg(1) + QStringLiteral("[faults]\ngrab_error=-5\ngrab_error_after=5\n"));
    write(QStringLiteral("first-grab-fails.ini"),
        small.arg(6).arg(1) + QStringLiteral("[faults]\ngrab_error_every=1\n"));
    write(QStringLiteral("many-pairs.ini"), small.arg(6).arg(3));
    write(QStringLiteral("negative-pairs.ini"), small.arg(7).arg(-2));
    // The added line has no section header of its own: small ends inside [timing], so the timeout
    // belongs to that section.
    write(QStringLiteral("no-trigger.ini"),
        small.arg(6).arg(1) + QStringLiteral("trigger_timeout_us=5000000\n"));
    write(QStringLiteral("syntax-error.ini"), QStringLiteral("[board\n"));
    // Each file its own error number, so that a report can be traced to the file that asked for it.
    int number = 500;
    // The number is raised before it is used, so Grab gets 501 and Open, the fourteenth, gets 514;
    // none equals the 0 that means no failure.
    for (const char* operation : kFailingOperations) {
        ++number;
        write(QStringLiteral("fail-%1.ini").arg(QString::fromLatin1(operation)),
            small.arg(6).arg(1)
                + QStringLiteral("[faults]\nfail_operation=%1\nfail_number=%2\n")
                      .arg(QString::fromLatin1(operation))
                      .arg(number),
            number);
    }
    m_boards.append({ m_dir.filePath(QStringLiteral("missing.ini")), 0 });
}

void MonkeyBoards::write(const QString& name, const QString& text, int failNumber)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    m_boards.append({ path, failNumber });
}

// A path that is not in the list gives 0, the same as a board without a failing operation.
int MonkeyBoards::failNumber(const QString& path) const
{
    for (const Board& board : m_boards)
        if (board.path == path)
            return board.failNumber;
    return 0;
}
