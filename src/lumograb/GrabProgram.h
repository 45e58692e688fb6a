#pragma once

#include "GrabEnvironment.h"

#include <QStringList>

struct GrabComponents;
class QTextStream;

// The whole program behind main(): parses the arguments, prints the help, the version or the
// refusal, or runs against the components. Returns the exit status (GrabExitStatus) and never
// throws; output that could not be written (standard output on a full disk) makes it a failure.
int runGrabProgram(const QStringList& arguments, const GrabComponents& components, QTextStream& out,
    QTextStream& err, const GrabEnvironment& environment = GrabEnvironment::system());
