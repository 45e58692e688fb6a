#pragma once

#include "FileSystemCalls.h"

#include <vector>

// The writer's file system calls with a test's script in between: every call is recorded and
// then made for real, unless the script ends the process before it (a kill at that moment), stops
// the process there (a writer caught in the middle of its save), fails it with an error, or cuts
// a write short.
class ScriptedCalls : public FileSystemCalls {
public:
    using FileSystemCalls::Call;

    std::vector<Call> made;
    // SIGKILL before the call of this number (1 for the first), 0 for never.
    size_t killBefore = 0;
    // SIGSTOP before the first call of this kind, when set.
    bool stopSet = false;
    Call stopBefore = Call::Close;
    // The calls of this kind fail with `error`, from the `failFrom`th one on (1 for the first).
    bool failSet = false;
    Call failing = Call::Close;
    int error = 0;
    size_t failFrom = 1;
    // No file without a name, as on a file system that cannot make one.
    bool noUnnamed = false;
    // Every write takes at most this many bytes (0: as many as asked), and every other one is
    // interrupted by a signal before it writes anything.
    size_t writeLimit = 0;
    bool interruptWrites = false;

protected:
    int before(Call call, size_t& size) override;

private:
    size_t m_seen = 0;
    size_t m_writes = 0;
};
