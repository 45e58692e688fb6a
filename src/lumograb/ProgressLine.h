#pragma once

#include <QString>

class QTextStream;

// One line on a terminal that each update rewrites in place (carriage return, then the text and
// an erase to the line's end); finish() ends it with a newline, so that what follows starts on a
// line of its own.
class ProgressLine {
public:
    explicit ProgressLine(QTextStream& out);

    void update(const QString& text);
    void finish();

private:
    QTextStream& m_out;
    bool m_shown = false;
};
