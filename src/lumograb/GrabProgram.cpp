/*
 * Connects the command line to a run and turns the outcome into one exit status. Help and version
 * text go to out and a refusal to err, so a script reading out does not take a refusal for a
 * result; only Run goes on to GrabRun.
 */
#include "GrabProgram.h"

#include "GrabCommandLine.h"
#include "GrabExitStatus.h"
#include "GrabRun.h"

#include <QTextStream>

namespace {

int runCommandLine(const QStringList& arguments, const GrabComponents& components, QTextStream& out,
    QTextStream& err, const GrabEnvironment& environment)
{
    const GrabCommandLine commandLine = parseGrabCommandLine(arguments);
    switch (commandLine.kind) {
    case GrabCommandLine::Kind::Help:
        out << commandLine.text << Qt::flush;
        return GrabExitStatus::Success;
    case GrabCommandLine::Kind::Version:
        out << commandLine.text << Qt::endl;
        return GrabExitStatus::Success;
    case GrabCommandLine::Kind::Error:
        err << commandLine.text << Qt::endl;
        return GrabExitStatus::BadArguments;
    case GrabCommandLine::Kind::Run:
        break;
    }
    return GrabRun(components, out, err, environment).run(commandLine.options);
}

} // namespace

int runGrabProgram(const QStringList& arguments, const GrabComponents& components, QTextStream& out,
    QTextStream& err, const GrabEnvironment& environment)
{
    const int status = runCommandLine(arguments, components, out, err, environment);
    // A script reads the lines; a run whose lines were lost has not done what it was asked.
    out.flush();
    // The stream keeps its first error, so one check after the flush covers every line of the run.
    if (out.status() == QTextStream::Ok)
        return status;
    err << QStringLiteral("lumograb: writing to standard output failed") << Qt::endl;
    // An earlier failure is kept: status 6 stays 6, while 0 becomes 9.
    return status == GrabExitStatus::Success ? GrabExitStatus::OutputFailed : status;
}
