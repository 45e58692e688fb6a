#pragma once

#include <cstdio>

// Keeps standard output for the program's own lines: the output is moved to a descriptor of its
// own, and descriptor 1 is pointed at standard error, so that whatever a library prints there
// (an element's dump, a driver's chatter) goes to the log and never into the result lines a rig
// reads.
class ReservedOutput {
public:
    ReservedOutput();
    // Flushes the program's lines and gives descriptor 1 its output back.
    ~ReservedOutput();
    ReservedOutput(const ReservedOutput&) = delete;
    ReservedOutput& operator=(const ReservedOutput&) = delete;

    // The program's output; standard output itself when it could not be moved.
    FILE* stream() const { return m_stream; }
    int descriptor() const;

private:
    FILE* m_stream = stdout;
    int m_saved = -1;
};
