#pragma once

#include "CallLog.h"
#include "FailureSet.h"
#include "LumoDisplayEx.h"
#include "Twips.h"

#include <QWidget>

// A recording display: a plain widget whose placement snaps to whole pixels like a real control.
// Logs "LumoDisplayEx(i).Reset", ".ShowImage(LumoImage(k))", ".Zoom=z" and ".AScopeMode=m";
// placement changes are not logged.
class FakeDisplay : public QWidget, public LumoDisplayEx {
public:
    FakeDisplay(int index, CallLog& log, ScreenMetrics metrics = {}, QWidget* parent = nullptr);

    FailureSet failures;
    int32_t aScopeMode = 0;

    float Left() const override;
    void Left(float twips) override;
    float Top() const override;
    void Top(float twips) override;
    float Width() const override;
    void Width(float twips) override;
    float Height() const override;
    void Height(float twips) override;
    double Zoom() const override;
    void Zoom(double zoom) override;
    void AScopeMode(int32_t mode) override;
    void Reset() override;
    void ShowImage(LumoImage& image) override;
    QWidget* widget() override { return this; }

private:
    QString prefix() const;

    int m_index;
    CallLog& m_log;
    ScreenMetrics m_metrics;
    double m_zoom = 1.0;
};
