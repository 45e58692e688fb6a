/*
 * Takes the second field of statm, a count of pages, times the system's page size.
 */
#include "ResidentMemory.h"

#include <fstream>
#include <unistd.h>

int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0;
    int64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages))
        return 0;
    return residentPages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}
