#pragma once

#include <QString>

// The configuration chooser as the set-up procedure sees it: one object for the whole run.
class VideoConfFileDialog {
public:
    virtual ~VideoConfFileDialog() = default;

    // Shows the chooser modally, without an owner; returns once it has closed.
    virtual void ShowModal() = 0;
    // The full path of the last confirmed file; empty before the first confirmation.
    virtual QString strVideoConfFilePath() const = 0;
    virtual void strVideoConfFilePath(const QString& path) = 0;
};
