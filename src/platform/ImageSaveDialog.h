#pragma once

#include <QString>

// The save dialog as the save command sees it: one object for the whole run.
class ImageSaveDialog {
public:
    virtual ~ImageSaveDialog() = default;

    // The default extension, without the dot, appended by OK when the path has none.
    virtual void strDefaultExtension(const QString& extension) = 0;
    // The file list's pattern, applied at once.
    virtual void strPattern(const QString& pattern) = 0;
    // Shows the dialog modally; returns once it has closed.
    virtual void ShowModal() = 0;
    // The full path after OK, empty after Cancel or the close box (and before the first closing).
    virtual QString strFilePath() const = 0;
};
