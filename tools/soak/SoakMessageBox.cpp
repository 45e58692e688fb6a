#include "SoakMessageBox.h"

#include <cstdio>

void SoakMessageBox::show(const QString& text, const QString& title, MessageIcon)
{
    ++m_count;
    std::fprintf(stderr, "message [%s]: %s\n", qPrintable(title), qPrintable(text));
}
