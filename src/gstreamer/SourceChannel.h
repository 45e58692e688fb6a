#pragma once

#include "BoardBackend.h"
#include "BranchContext.h"
#include "FrameStore.h"
#include "GstConfig.h"

#include <QString>
#include <gst/gst.h>
#include <memory>

// One channel's branch of the board's pipeline: the operator's source description, parsed and
// checked, then our own conversion to full-range 8-bit grey at the board's size, into a sink
// that keeps only the newest frame. Frames and failures go to the FrameStore.
class SourceChannel {
public:
    SourceChannel(int channel, std::shared_ptr<FrameStore> store);
    ~SourceChannel();
    SourceChannel(const SourceChannel&) = delete;
    SourceChannel& operator=(const SourceChannel&) = delete;

    // Parses and checks the description and adds the branch to the pipeline (not yet started).
    Outcome build(GstElement* pipeline, const GstConfig& config);
    // Said before the pipeline stops: an end of stream then starts nothing again.
    void stopping();
    // Sends the exposure to the elements that have a control for it; true when one took it.
    bool setExposure(int32_t microseconds);
    // What the capture cards among the sources say of their input: empty when each reports a
    // picture or cannot tell (V4l2InputStatus).
    QString inputProblem() const;

    // The most pixels a source's video may have: its channel's share of the board's pixels.
    static int64_t maxSourcePixels(int channels);

    // The channel a pipeline element belongs to, or -1; for the bus, on any thread.
    static int channelOf(GstElement* element);

private:
    Outcome parse(const QString& description);
    Outcome refusal(GstElement* parsed) const;
    Outcome parseText(const QByteArray& text, const QString& description, GstElement*& parsed);
    void resolveLocations(const QString& folder);
    void boundSides();
    Outcome addConversion(GstElement* pipeline, const GstConfig& config);

    int m_channel;
    std::shared_ptr<FrameStore> m_store;
    std::shared_ptr<BranchContext> m_context;
    // Our reference since the parse; the pipeline holds one of its own once it is added.
    GstElement* m_source = nullptr;
};
