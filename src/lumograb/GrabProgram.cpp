#include "GrabProgram.h"

#include "GrabCommandLine.h"
#include "GrabExitStatus.h"
#include "GrabRun.h"

#include <QTextStream>

int runGrabProgram(
    const QStringList& arguments, const GrabComponents& components, QTextStream& out, QTextStream& err)
{
    const GrabCommandLine commandLine = parseGrabCommandLine(arguments);
    switch (commandLine.kind) {
    case GrabCommandLine::Kind::Help:
        out << commandLine.text << Qt::flush;
        return GrabExitStatus::Success;
    case GrabCommandLine::Kind::Error:
        err << commandLine.text << Qt::endl;
        return GrabExitStatus::BadArguments;
    case GrabCommandLine::Kind::Run:
        break;
    }
    return GrabRun(components, out, err).run(commandLine.options);
}
