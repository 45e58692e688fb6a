#pragma once

#include <QStringList>

struct GrabComponents;
class QTextStream;

// The whole program behind main(): parses the arguments, prints the help or the refusal, or runs
// against the components. Returns the exit status (GrabExitStatus) and never throws.
int runGrabProgram(
    const QStringList& arguments, const GrabComponents& components, QTextStream& out, QTextStream& err);
