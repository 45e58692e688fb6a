#include "ElementPolicy.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

struct AddedCase {
    const char* parent;
    const char* element;
    bool allowed;
};

class ElementAdded : public ::testing::TestWithParam<AddedCase> {
protected:
    static void SetUpTestSuite() { gst_init(nullptr, nullptr); }
};

// Catches the exception for RTSP's own receiver reports reaching further than rtspsrc's udpsink:
// another sink in rtspsrc, or a udpsink another bin adds, stays refused.
TEST_P(ElementAdded, OnlyRtspsrcsOwnUdpsinkIsLetThrough)
{
    const AddedCase& c = GetParam();
    GstElement* parent = gst_element_factory_make(c.parent, nullptr);
    GstElement* element = gst_element_factory_make(c.element, nullptr);
    ASSERT_TRUE(parent && element) << c.parent << " or " << c.element << " is not installed";
    gst_object_ref_sink(parent);
    gst_object_ref_sink(element);
    const QString refused = ElementPolicy::refusalWhenAdded(parent, element);
    EXPECT_EQ(refused.isEmpty(), c.allowed)
        << c.parent << " adding " << c.element << ": " << qPrintable(refused);
    gst_object_unref(element);
    gst_object_unref(parent);
}

INSTANTIATE_TEST_SUITE_P(Table, ElementAdded,
    ::testing::Values(AddedCase { "rtspsrc", "udpsink", true }, AddedCase { "rtspsrc", "filesink", false },
        AddedCase { "rtspsrc", "tee", false }, AddedCase { "decodebin", "udpsink", false },
        AddedCase { "bin", "udpsink", false }, AddedCase { "decodebin", "videoconvert", true },
        // What decodebin plugs is checked by the description's own rule: decoders by their class.
        AddedCase { "decodebin", "jpegdec", true }, AddedCase { "decodebin", "vorbisdec", true },
        AddedCase { "decodebin", "jpegenc", false }, AddedCase { "decodebin", "identity", false }),
    [](const ::testing::TestParamInfo<AddedCase>& row) {
        return std::string(row.param.parent) + "_" + row.param.element;
    });

} // namespace
