/*
 * Points descriptor 1 at standard error for the object's lifetime, holding two duplicates of the
 * original output: one behind the stream, one to restore from.
 */
#include "ReservedOutput.h"

#include <fcntl.h>
#include <unistd.h>

ReservedOutput::ReservedOutput()
{
    // Text still buffered in stdout must reach the original output before descriptor 1 changes its
    // target.
    std::fflush(stdout);
    const int own = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (own < 0)
        return;
    const int saved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE* stream = fdopen(own, "w");
    if (saved < 0 || !stream || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        // fclose() closes own as well, so close(own) is for the case without a stream.
        if (stream)
            std::fclose(stream);
        else
            close(own);
        if (saved >= 0)
            close(saved);
        return;
    }
    m_stream = stream;
    m_saved = saved;
}

ReservedOutput::~ReservedOutput()
{
    if (m_saved < 0)
        return;
    std::fflush(stdout);
    std::fclose(m_stream);
    dup2(m_saved, STDOUT_FILENO);
    close(m_saved);
}

int ReservedOutput::descriptor() const { return fileno(m_stream); }
