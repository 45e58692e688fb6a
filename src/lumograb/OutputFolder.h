#pragma once

#include <QString>

// The folder a series saves into, held open: synced so that the names of the files put into it
// survive a power cut, and asked whether its path still names it.
class OutputFolder {
public:
    // Refuses (GrabFailure, status 7) a folder that does not exist, is not a folder or cannot be
    // written into, with the system's reason; asked before the board is opened, so that a run
    // that cannot save fails before it grabs.
    static void require(const QString& folder);
    // The folder of a --save path: "." for a bare name.
    static QString of(const QString& savePath);

    // Opens the folder; a failure throws ComponentError with the system's reason.
    explicit OutputFolder(const QString& folder);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Waits until the folder's entries are on the disk (fsync): files created, renamed in place or
    // grown since; a failure throws ComponentError.
    void sync();
    // Empty while the path still names the folder, else what became of it.
    QString whyGone() const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_descriptor = -1;
};
