#include "BoundedLineReader.h"

BoundedLineReader::BoundedLineReader(QFile& file, qsizetype maxBytes)
    : m_file(file)
    , m_maxBytes(maxBytes)
{
}

BoundedLineReader::Result BoundedLineReader::next(QByteArray& line)
{
    line.clear();
    if (m_stopped)
        return Result::End;
    // Room for the longest line, its LF and the terminating NUL that readLine() writes: a longer
    // line fills it without an LF.
    line.resize(m_maxBytes + 2);
    const qint64 got = m_file.readLine(line.data(), line.size());
    if (got <= 0) {
        line.clear();
        m_stopped = true;
        return m_file.error() == QFileDevice::NoError ? Result::End : Result::ReadError;
    }
    line.resize(got);
    ++m_lineNumber;
    if (line.endsWith('\n')) {
        line.chop(1);
        return Result::Line;
    }
    if (line.size() > m_maxBytes) {
        line.clear();
        m_stopped = true;
        return Result::TooLong;
    }
    return Result::Line;
}
