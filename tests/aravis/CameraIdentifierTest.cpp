// Which identifiers name a camera: Aravis' device id, the serial number alone, "vendor-serial" and
// the address, also when the camera answers on several network interfaces.
#include "BoardRig.h"
#include "CameraBoard.h"
#include "CameraMatch.h"
#include "CameraTestSupport.h"
#include "OwnNetworkNamespace.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct MatchCase {
    const char* fault;
    const char* id;
    std::vector<size_t> found;
};

class Matches : public ::testing::TestWithParam<MatchCase> { };

// Listings as Aravis gives them: data for the matching rules, nothing is bound or opened.
const std::vector<CameraMatch::Listing> kListings = {
    { "Basler-acA1300-21950123", "21950123", "Basler", "00:30:53:11:22:33", "192.168.10.20", "GigEVision" },
    { "Aravis-Fake-LUMO0", "LUMO0", "Aravis", "00:00:00:00:00:00", "127.0.0.1", "GigEVision" },
    { "TheImagingSource-DMK-LUMO0", "LUMO0", "TheImagingSource", "", "", "USB3Vision" },
};

// Catches an identifier matched by a part of a name, or a serial number shared by two makers'
// cameras taken as one of them.
TEST_P(Matches, NameTheListedCameras)
{
    EXPECT_EQ(CameraMatch::matches(QString::fromUtf8(GetParam().id), kListings), GetParam().found)
        << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(Identifiers, Matches,
    ::testing::Values(MatchCase { "the device id", "Basler-acA1300-21950123", { 0 } },
        MatchCase { "the serial number alone", "21950123", { 0 } },
        MatchCase { "vendor and serial number", "Basler-21950123", { 0 } },
        MatchCase { "the address", "192.168.10.20", { 0 } },
        MatchCase { "the MAC address in capitals", "00:30:53:11:22:33", { 0 } },
        MatchCase { "a serial number two cameras have", "LUMO0", { 1, 2 } },
        MatchCase { "vendor-serial tells them apart", "TheImagingSource-LUMO0", { 2 } },
        MatchCase { "a part of a serial number", "2195", {} },
        MatchCase { "a serial number in other case", "lumo0", {} }, MatchCase { "nothing", "", {} }),
    FaultName());

// A GigE Vision camera is opened at its address, so that Aravis picks the interface by subnet.
TEST(CameraMatchOpenName, IsTheAddressOfANetworkCameraAndTheIdOfAnother)
{
    EXPECT_EQ(CameraMatch::openName(kListings[0]), "192.168.10.20");
    EXPECT_EQ(CameraMatch::openName(kListings[2]), "TheImagingSource-DMK-LUMO0");
}

struct IdCase {
    const char* fault;
    const char* id;
};

class CameraIds : public ::testing::TestWithParam<IdCase> { };

// Opens the loopback camera under the identifier and grabs in both trigger modes.
void opensAndGrabs(const QString& id)
{
    LoopbackCamera camera;
    ASSERT_TRUE(camera.running());
    BoardRig rig(std::make_unique<CameraBoard>());
    ASSERT_EQ(rig.open(cameraIni({ id }, "[timing]\ngrab_margin_us=1500000\n")), 0) << rig.said();
    rig.bindAll();
    for (int32_t mode : { 0, 1 }) {
        rig.board.SetTriggerMode(mode);
        EXPECT_EQ(rig.grab(), 0) << "trigger mode " << mode << ": " << rig.said();
    }
}

// Catches a bare serial number that Aravis' own lookup does not know (121).
TEST_P(CameraIds, OpenTheLoopbackCamera) { opensAndGrabs(QString::fromUtf8(GetParam().id)); }

// Catches a camera used through the interface whose discovery answer came first, where its
// frames never arrive: two more interfaces (a veth pair) also see the loopback camera.
TEST_P(CameraIds, OpenTheCameraSeenOnThreeInterfacesAndGrab)
{
    const QString id = QString::fromUtf8(GetParam().id);
    const QString refused = OwnNetworkNamespace::run(
        { "link set lo up", "link add lumo-a type veth peer name lumo-b", "addr add 10.42.0.1/24 dev lumo-a",
            "addr add 10.42.1.1/24 dev lumo-b", "link set lumo-a up", "link set lumo-b up" },
        [&] { opensAndGrabs(id); });
    if (!refused.isEmpty())
        GTEST_SKIP() << refused.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Forms, CameraIds,
    ::testing::Values(IdCase { "the device id", LoopbackCamera::kDeviceId },
        IdCase { "the serial number alone", LoopbackCamera::kSerial },
        IdCase { "vendor and serial", "Aravis-LUMO0" }),
    FaultName());

// Catches a bare serial number refused for a camera that is not on a network: the in-process
// camera of Aravis' "Fake" interface, serial number "1".
TEST(CameraIdsInProcess, TheSerialNumberAloneOpensTheFakeInterfacesCamera)
{
    // Enabled for this test alone, also when it fails: the other tests' lookups never list it.
    struct FakeInterface {
        FakeInterface() { arv_enable_interface("Fake"); }
        ~FakeInterface() { arv_disable_interface("Fake"); }
    } fakeInterface;
    BoardRig rig(std::make_unique<CameraBoard>());
    ASSERT_EQ(rig.open(cameraIni({ "1" })), 0) << rig.said();
    rig.bindAll();
    EXPECT_EQ(rig.grab(), 0) << rig.said();
}

// Catches an unknown identifier reported without saying what Aravis does find.
TEST(CameraIdsUnknown, NameTheCamerasAravisFinds)
{
    LoopbackCamera camera;
    ASSERT_TRUE(camera.running());
    QString reason;
    // The lookup keeps Aravis' list for 2 s, so a list an earlier test made before this camera
    // was served may still stand; a lookup that finds nothing drops it, and the next one looks again.
    EXPECT_EQ(GenICamCamera::aravisOpener()(QStringLiteral("NOSUCH"), reason), nullptr);
    reason.clear();
    EXPECT_EQ(GenICamCamera::aravisOpener()(QStringLiteral("NOSUCH"), reason), nullptr);
    EXPECT_TRUE(reason.contains(LoopbackCamera::kDeviceId)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(LoopbackCamera::kSerial)) << reason.toStdString();
}

} // namespace
