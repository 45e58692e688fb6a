/*
 * Compares the descriptors still free under the soft limit with an estimate for a number of
 * sources, and words the refusal when they fall short.
 */
#include "DescriptorBudget.h"

#include <QDir>
#include <sys/resource.h>

long DescriptorBudget::available()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    // Sockets and pipes appear here as links to no existing file, which QDir lists only with the
    // System flag.
    const qsizetype open = QDir(QStringLiteral("/proc/self/fd"))
                               .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                               .size();
    // An empty list means /proc could not be read, since a running process has descriptors open.
    if (open == 0)
        return -1;
    return static_cast<long>(limit.rlim_cur) - static_cast<long>(open);
}

QString DescriptorBudget::shortfall(int channels)
{
    const long left = available();
    // Four channels need 16 + 16 * 4 = 80. An unknown count, -1, does not hold the caller back.
    const long needed = kBase + long { kPerChannel } * channels;
    if (left < 0 || left >= needed)
        return {};
    rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    return QStringLiteral(
        "the program has %1 file descriptors left of its limit of %2, and %3 sources need about %4 "
        "(close other work, or raise the limit: ulimit -n)")
        .arg(std::max(0L, left))
        .arg(static_cast<qulonglong>(limit.rlim_cur))
        .arg(channels)
        .arg(needed);
}
