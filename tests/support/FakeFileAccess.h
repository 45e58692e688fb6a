/*
 * Logs the paths and saves it is given without writing a file, and can make one chosen save throw.
 */
#pragma once

#include "CallLog.h"
#include "ComponentError.h"
#include "FakeImage.h"
#include "LumoFileAccess.h"

// A recording writer: logs "LumoFileAccess1.FilePath=path" and ".SaveImage(LumoImage(k))";
// the save with the index failAtSave (counting from 0) throws.
class FakeFileAccess : public LumoFileAccess {
public:
    explicit FakeFileAccess(CallLog& log)
        : m_log(log)
    {
    }

    // The default of -1 matches no save.
    int failAtSave = -1;

    void FilePath(const QString& path) override
    {
        m_log.add(QStringLiteral("LumoFileAccess1.FilePath=") + path);
    }
    void SaveImage(LumoImage& image) override
    {
        m_log.add(
            QStringLiteral("LumoFileAccess1.SaveImage(") + FakeImage::nameOf(image) + QStringLiteral(")"));
        // The count also rises on the save that throws: with failAtSave 1, the second save fails
        // and the third goes through.
        if (m_saves++ == failAtSave)
            throw ComponentError(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    }

private:
    CallLog& m_log;
    int m_saves = 0;
};
