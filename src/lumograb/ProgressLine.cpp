/*
 * Rewrites a terminal line in place and remembers whether one is showing, so that finish() adds no
 * empty line when there is none to end.
 */
#include "ProgressLine.h"

#include <QTextStream>

ProgressLine::ProgressLine(QTextStream& out)
    : m_out(out)
{
}

void ProgressLine::update(const QString& text)
{
    m_out << '\r' << text << "\x1b[K" << Qt::flush;
    m_shown = true;
}

void ProgressLine::finish()
{
    if (m_shown)
        m_out << Qt::endl;
    m_shown = false;
}
