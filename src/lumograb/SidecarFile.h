#pragma once

#include "SidecarPolicy.h"

#include <QString>
#include <sys/types.h>

struct SetRecord;

// The JSON Lines sidecar of a series, which holds whole lines only, however the run ends: a line
// is written whole or not at all, since one the system takes only part of (a disk filling up, a
// file size limit) is cut off again before the failure is reported. Failures throw ComponentError
// with the system's reason in words.
class SidecarFile {
public:
    // New creates the file and fails when one is there already (EarlierSidecar refused it before,
    // so one made since is not truncated either); Overwrite starts it afresh; Append adds after
    // the lines it holds, which a line cut off again leaves as they were.
    SidecarFile(const QString& path, SidecarPolicy policy);
    ~SidecarFile();
    SidecarFile(const SidecarFile&) = delete;
    SidecarFile& operator=(const SidecarFile&) = delete;

    void append(const SetRecord& record);
    // Waits until the lines written are on the disk (fdatasync), so that they survive a power cut.
    void sync();
    // Empty while the path still names this file, else what became of it: lines written after its
    // name went away would reach nobody.
    QString whyGone() const;
    const QString& path() const { return m_path; }

private:
    void cutBack(const QString& what, int systemError);

    QString m_path;
    int m_descriptor = -1;
    // The end of the last whole line.
    off_t m_size = 0;
};
