/*
 * Wraps a fake display so that placement calls leave a trace, and wires four of them to a real
 * grid for tests. A placement call on a display goes through an override that adds a text entry to
 * the shared placement log and uses the base class for the value itself. Tests drive the grid,
 * then look at either log or ask the rig for the last value written.
 */
#pragma once

#include "CallLog.h"
#include "DisplayGrid.h"
#include "FakeDisplay.h"
#include "FakeImage.h"

#include <QPushButton>
#include <array>
#include <memory>
#include <optional>

// A display that also logs its placement reads ("LumoDisplayEx(0).Width?") and writes
// ("LumoDisplayEx(1).Left=8515") into a log of its own, so that zoom logs stay uncluttered.
class PlacementLoggingDisplay : public FakeDisplay {
public:
    PlacementLoggingDisplay(int index, CallLog& log, CallLog& placementLog, ScreenMetrics metrics)
        : FakeDisplay(index, log, metrics)
        , m_index(index)
        , m_placementLog(placementLog)
    {
    }

    float Left() const override { return read("Left", FakeDisplay::Left()); }
    void Left(float twips) override
    {
        // The entry is added before the value is stored, so the log keeps the order of the calls.
        write("Left", twips);
        FakeDisplay::Left(twips);
    }
    float Top() const override { return read("Top", FakeDisplay::Top()); }
    void Top(float twips) override
    {
        write("Top", twips);
        FakeDisplay::Top(twips);
    }
    float Width() const override { return read("Width", FakeDisplay::Width()); }
    void Width(float twips) override
    {
        write("Width", twips);
        FakeDisplay::Width(twips);
    }
    float Height() const override { return read("Height", FakeDisplay::Height()); }
    void Height(float twips) override
    {
        write("Height", twips);
        FakeDisplay::Height(twips);
    }

private:
    float read(const char* property, float value) const
    {
        m_placementLog.add(QStringLiteral("LumoDisplayEx(%1).%2?").arg(m_index).arg(QLatin1String(property)));
        return value;
    }
    void write(const char* property, float twips) const
    {
        m_placementLog.add(
            QStringLiteral("LumoDisplayEx(%1).%2=%3").arg(m_index).arg(QLatin1String(property)).arg(twips));
    }

    int m_index;
    // Held by reference, which lets the const getters add entries; the log must outlive the
    // display.
    CallLog& m_placementLog;
};

// The grid with four recording displays at their design places, image 0 and the two step buttons.
struct GridRig {
    explicit GridRig(ScreenMetrics metrics = {}, int32_t imageWidth = 640, int32_t imageHeight = 480)
        : image0(0, imageWidth, imageHeight)
    {
        const float lefts[4] = { 4320, 8520, 4320, 8520 };
        const float tops[4] = { 120, 120, 4080, 4080 };
        for (int i = 0; i < 4; ++i) {
            fakes[i] = std::make_unique<PlacementLoggingDisplay>(i, log, placementLog, metrics);
            // The qualified calls bypass the logging overrides, so this setup does not count as a
            // placement write. Display 0 ends at 4320 + 4095 = 8415, 105 twips before the right
            // column at 8520.
            fakes[i]->FakeDisplay::Left(lefts[i]);
            fakes[i]->FakeDisplay::Top(tops[i]);
            fakes[i]->FakeDisplay::Width(4095);
            fakes[i]->FakeDisplay::Height(3855);
            displays[i] = fakes[i].get();
        }
        grid = std::make_unique<DisplayGrid>(displays, image0, cmdDispMinus, cmdDispPlus, metrics);
    }

    // Placement calls through this reference are still virtual and so are logged too.
    FakeDisplay& display(int i) { return *fakes[i]; }
    // The last value written to a display's placement property, if any was.
    std::optional<float> written(int i, const QString& property) const
    {
        // The "=" leaves out reads, which end in "?". From "LumoDisplayEx(1).Left=8515" the text
        // after the prefix gives 8515.
        const QString prefix = QStringLiteral("LumoDisplayEx(%1).%2=").arg(i).arg(property);
        const QStringList writes = placementLog.filtered(prefix);
        if (writes.isEmpty())
            return std::nullopt;
        return writes.last().mid(prefix.size()).toFloat();
    }
    void setZooms(std::array<double, 4> zooms)
    {
        for (int i = 0; i < 4; ++i)
            fakes[i]->Zoom(zooms[i]);
        // Drops what was logged so far, so a test sees only later entries; the placement log is
        // kept.
        log.clear();
    }
    std::array<double, 4> zooms() const
    {
        return { fakes[0]->Zoom(), fakes[1]->Zoom(), fakes[2]->Zoom(), fakes[3]->Zoom() };
    }

    CallLog log;
    CallLog placementLog;
    FakeImage image0;
    QPushButton cmdDispMinus;
    QPushButton cmdDispPlus;
    std::array<std::unique_ptr<PlacementLoggingDisplay>, 4> fakes;
    std::array<LumoDisplayEx*, 4> displays {};
    // Declared last and so destroyed first, while the displays, image and buttons it was given
    // still exist.
    std::unique_ptr<DisplayGrid> grid;
};
