#pragma once

#include <ctime>
#include <map>
#include <sys/types.h>
#include <utility>

class FileSystemCalls;
class TargetFolder;

// Removes from a folder the temporary files (PartialFileName) of writers that died before they
// finished, before a save into that folder. A writer holds a lock on its temporary from before
// the temporary has a name until it has none (flock, which the system drops with the process), so
// a temporary whose lock can be taken is a dead writer's, in this process or any other, and one
// still being written is never touched.
//
// Looking costs a read of the whole folder, which for a folder of thousands of images costs
// milliseconds; so a folder that is exactly as this sweep saw it after its own last save there
// (same modification and change time and size) is not read again: nobody else has named anything
// in it since.
class StalePartialSweep {
public:
    explicit StalePartialSweep(FileSystemCalls& calls);

    // Before a save into the folder. Never fails: what cannot be removed stays for a later save.
    void before(const TargetFolder& folder);
    // After a save whose files are in place in the folder, and it synced; or after one that
    // failed there (then the folder is read again at the next save).
    void after(const TargetFolder& folder, bool saved);

private:
    struct Seen {
        timespec modified {};
        timespec changed {};
        off_t size = 0;
    };

    void removeStale(const TargetFolder& folder);

    FileSystemCalls& m_calls;
    std::map<std::pair<dev_t, ino_t>, Seen> m_seen;
};
