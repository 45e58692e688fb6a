#include "VideoDeviceSetup.h"

#include "BoardErrorReason.h"
#include "BoardTypes.h"
#include "DeviceSetupTexts.h"
#include "DropDownList.h"
#include "ExposureUnits.h"
#include "IgnoreFailure.h"
#include "LumoDisplayEx.h"
#include "LumoVideo.h"
#include "MainState.h"
#include "ScrollSlider.h"
#include "Sleeper.h"
#include "VideoConfFileDialog.h"
#include "WaitCursor.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kSettlePauseMs = 350;

void fillList(DropDownList* list, const QStringList& entries)
{
    ignoreFailure([&] { list->Clear(); });
    for (int position = 0; position < entries.size(); ++position)
        ignoreFailure([&] { list->AddItem(entries[position], position); });
    // Selecting runs the list's click handler at once, which sends the first entry to the device.
    ignoreFailure([&] { list->ListIndex(0); });
}

} // namespace

VideoDeviceSetup::VideoDeviceSetup(MainState& state, const CaptureControls& controls,
    const CaptureComponents& components, VideoConfFileDialog& chooser, MessageBox& messageBox,
    Sleeper& sleeper)
    : m_state(state)
    , m_controls(controls)
    , m_components(components)
    , m_chooser(chooser)
    , m_messageBox(messageBox)
    , m_sleeper(sleeper)
{
}

void VideoDeviceSetup::SetupVideoDevice()
{
    Run run;
    resetDisplays();
    closeOpenDevice();
    takeChoice();
    if (!m_state.strVideoConfFile.isEmpty() && openDevice(run) && acceptBoard(run)) {
        ignoreFailure([&] { m_sleeper.Sleep(kSettlePauseMs); });
        bindImages();
        if (testGrab(run)) {
            declareReady(run);
            fillLists(run);
            loadSliders();
        }
    }
    showImages();
}

void VideoDeviceSetup::resetDisplays()
{
    for (LumoDisplayEx* display : m_components.displays)
        ignoreFailure([&] { display->Reset(); });
}

void VideoDeviceSetup::closeOpenDevice()
{
    if (!m_state.blnVideoOpen)
        return;
    ignoreFailure([&] { m_components.video->Close(); });
    m_state.blnVideoOpen = false;
    m_controls.cmdGrab->setEnabled(false);
    m_controls.cmdFreerun->setEnabled(false);
}

void VideoDeviceSetup::takeChoice()
{
    ignoreFailure([&] { m_chooser.ShowModal(); });
    // A chooser closed without OK still hands back the last confirmed path (or an empty one).
    ignoreFailure([&] { m_state.strVideoConfFile = m_chooser.strVideoConfFilePath(); });
}

bool VideoDeviceSetup::openDevice(Run& run)
{
    LumoVideo& video = *m_components.video;
    ignoreFailure([&] { video.ConfFilePath(m_state.strVideoConfFile); });
    ignoreFailure([&] {
        // Opening cameras can take seconds (discovery, an absent camera): the operator sees it works.
        const WaitCursor busy;
        video.Open();
    });
    ignoreFailure([&] { video.GetErrorCode(run.errorCode); });
    if (run.errorCode == 0)
        return true;
    message(DeviceSetupTexts::openFailure(run.errorCode), DeviceSetupTexts::errorTitle(),
        MessageIcon::Warning, boardErrorReason(video));
    return false;
}

bool VideoDeviceSetup::acceptBoard(Run& run)
{
    LumoVideo& video = *m_components.video;
    ignoreFailure([&] { video.GetBoardType(run.boardType); });
    if (BoardTypes::isAccepted(run.boardType))
        return true;
    message(DeviceSetupTexts::boardTypeRefused(), DeviceSetupTexts::applicationTitle(), MessageIcon::None);
    ignoreFailure([&] { video.Close(); });
    m_state.blnVideoOpen = false;
    return false;
}

void VideoDeviceSetup::bindImages()
{
    LumoVideo& video = *m_components.video;
    for (int32_t i = 0; i < 4; ++i) {
        LumoImage& image = *m_components.images[static_cast<size_t>(i)];
        // The index goes by reference; a copy keeps the loop safe from a device that writes it.
        int32_t channel = i;
        ignoreFailure([&] { video.SetupImage(channel, image); });
        channel = i;
        ignoreFailure([&] { video.AttachImage(channel, image); });
    }
}

bool VideoDeviceSetup::testGrab(Run& run)
{
    LumoVideo& video = *m_components.video;
    ignoreFailure([&] { video.Grab(); });
    ignoreFailure([&] { video.GetErrorCode(run.errorCode); });
    if (run.errorCode == 0)
        return true;
    message(DeviceSetupTexts::grabFailure(run.errorCode), DeviceSetupTexts::errorTitle(),
        MessageIcon::Warning, boardErrorReason(video));
    // Close the board as a refused board is closed, so that no later run reopens a board that
    // was never released.
    ignoreFailure([&] { video.Close(); });
    return false;
}

void VideoDeviceSetup::declareReady(Run& run)
{
    m_state.blnVideoOpen = true;
    m_controls.cmdGrab->setEnabled(true);
    m_controls.cmdFreerun->setEnabled(true);
    ignoreFailure([&] { m_components.video->GetPairFactor(run.pairFactor); });
}

void VideoDeviceSetup::fillLists(const Run& run)
{
    const int32_t channels = BoardTypes::channelCount(run.boardType);
    m_state.intChannelCount = channels;
    fillList(m_controls.cboChannel, DeviceSetupTexts::channelEntries(channels, run.pairFactor));
    fillList(m_controls.cboTrigger, DeviceSetupTexts::triggerEntries());
    fillList(m_controls.cboImageType, DeviceSetupTexts::imageTypeEntries());
    m_state.blnBinLevelReady = true;
    m_controls.cboImageType->setEnabled(true);
}

void VideoDeviceSetup::loadSliders()
{
    loadSlider([](LumoVideo& video, int32_t& value) { video.GetBinLevel(value); }, m_controls.sldBinLevel,
        [](int32_t value) { return value; }, m_controls.txtBinLevel, &DeviceSetupTexts::binLevelText, true);
    loadSlider([](LumoVideo& video, int32_t& value) { video.GetExposure(value); }, m_controls.sldExposure,
        &exposureSliderValue, m_controls.txtExposure, &exposureText, true);
    // The offset controls are the one pair the set-up leaves as they are.
    loadSlider([](LumoVideo& video, int32_t& value) { video.GetOffset(value); }, m_controls.sldOffset,
        [](int32_t value) { return value; }, m_controls.txtOffset, &DeviceSetupTexts::offsetText, false);
}

void VideoDeviceSetup::loadSlider(void (*read)(LumoVideo&, int32_t&), ScrollSlider* slider,
    int32_t (*sliderValue)(int32_t), QLineEdit* text, QString (*textOf)(int32_t), bool enable)
{
    int32_t value = 0;
    bool haveValue = false;
    ignoreFailure([&] {
        read(*m_components.video, value);
        haveValue = true;
    });
    // A failed read leaves the slider and its text as they were rather than showing a stale value.
    if (haveValue) {
        // A value outside the slider's range is refused by the slider; the text still shows it.
        ignoreFailure([&] { slider->Value(sliderValue(value)); });
        ignoreFailure([&] { text->setText(textOf(value)); });
    }
    if (enable) {
        text->setEnabled(true);
        slider->setEnabled(true);
    }
}

void VideoDeviceSetup::showImages()
{
    for (size_t i = 0; i < 4; ++i)
        ignoreFailure([&] { m_components.displays[i]->ShowImage(*m_components.images[i]); });
}

void VideoDeviceSetup::message(
    const QString& text, const QString& title, MessageIcon icon, const QString& detail)
{
    ignoreFailure([&] { m_messageBox.show(text, title, icon, detail); });
}
