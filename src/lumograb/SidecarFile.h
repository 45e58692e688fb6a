#pragma once

#include <QFile>
#include <QString>

struct SetRecord;

// The JSON Lines sidecar of a series. Each line goes to the system in one write as it is made, so
// that the file is valid to its last line whenever the run ends, by SIGINT too. Failures throw
// ComponentError with the system's reason.
class SidecarFile {
public:
    // Starts the file afresh: an earlier series' sidecar under the same name is replaced.
    explicit SidecarFile(const QString& path);

    void append(const SetRecord& record);
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QFile m_file;
};
