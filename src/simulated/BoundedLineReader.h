#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdint>

// Reads a text file line by line, each line at most a bound of bytes: a longer line is told as
// such once that many bytes of it are read, so memory never holds more than the bound, however
// long the line or the file.
class BoundedLineReader {
public:
    enum class Result {
        Line, // a line, without its LF; the last line may end without one
        End, // nothing more
        TooLong, // the line has more than maxBytes bytes before its LF; nothing more is read
        ReadError, // the file could not be read; nothing more is read
    };

    BoundedLineReader(QFile& file, qsizetype maxBytes);

    Result next(QByteArray& line);
    // The number of the line next() gave last, counted from 1.
    int64_t lineNumber() const { return m_lineNumber; }

private:
    QFile& m_file;
    qsizetype m_maxBytes;
    int64_t m_lineNumber = 0;
    bool m_stopped = false;
};
