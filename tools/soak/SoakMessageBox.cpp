/*
 * Counts each message before printing it, with the detail in parentheses when there is one; the
 * icon is ignored.
 */
#include "SoakMessageBox.h"

#include <cstdio>

void SoakMessageBox::show(const QString& text, const QString& title, MessageIcon, const QString& detail)
{
    ++m_count;
    if (detail.isEmpty())
        std::fprintf(stderr, "message [%s]: %s\n", qPrintable(title), qPrintable(text));
    else
        std::fprintf(
            stderr, "message [%s]: %s (%s)\n", qPrintable(title), qPrintable(text), qPrintable(detail));
}
