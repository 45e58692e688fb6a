/*
 * Turns list choices and slider movements into device calls. Nothing reaches the device until
 * blnVideoOpen is set, though the slider handlers update their text boxes even before that. List
 * positions are sent unchanged as trigger mode and image type, while a channel position is first
 * mapped to a mode and a channel.
 */
#include "CaptureSettings.h"

#include "ChannelMapping.h"
#include "ComponentError.h"
#include "DropDownList.h"
#include "ExposureUnits.h"
#include "LumoDisplayEx.h"
#include "LumoVideo.h"
#include "MainState.h"
#include "NumberFormat.h"
#include "ScrollSlider.h"

#include <QLineEdit>

namespace {

// The slider's value in its text box, written whatever the state.
int32_t echoSlider(const ScrollSlider& slider, QLineEdit& text)
{
    const int32_t value = slider.Value();
    text.setText(NumberFormat::signReserving(value));
    return value;
}

} // namespace

CaptureSettings::CaptureSettings(
    MainState& state, const CaptureControls& controls, const CaptureComponents& components)
    : m_state(state)
    , m_controls(controls)
    , m_components(components)
{
}

void CaptureSettings::cboChannel_Click()
{
    if (!m_state.blnVideoOpen)
        return;
    // The channel count is needed because the pair entries follow the single channels: they begin
    // at position 2 with two channels and at position 4 with four.
    const int32_t position = m_controls.cboChannel->ListIndex();
    // A position without a mapping leaves the device's channel as it is, but the displays are
    // still refreshed below.
    if (const auto choice = channelChoiceFor(position, m_state.intChannelCount)) {
        m_components.video->SetChannelMode(choice->mode);
        m_components.video->SelectChannel(choice->channel);
    }
    // A changed channel changes what the images hold, so every display shows its image again.
    for (size_t i = 0; i < m_components.displays.size(); ++i)
        m_components.displays[i]->ShowImage(*m_components.images[i]);
}

void CaptureSettings::cboTrigger_Click()
{
    if (m_state.blnVideoOpen)
        m_components.video->SetTriggerMode(m_controls.cboTrigger->ListIndex());
}

void CaptureSettings::cboImageType_Click()
{
    if (m_state.blnVideoOpen)
        m_components.video->SetImageType(m_controls.cboImageType->ListIndex());
}

void CaptureSettings::sldBinLevel_Scroll()
{
    const int32_t level = echoSlider(*m_controls.sldBinLevel, *m_controls.txtBinLevel);
    // Before the first successful set-up the device's level has not been loaded into the slider.
    if (m_state.blnVideoOpen && m_state.blnBinLevelReady)
        m_components.video->SetBinLevel(level);
}

void CaptureSettings::sldExposure_Scroll()
{
    const int32_t milliseconds = echoSlider(*m_controls.sldExposure, *m_controls.txtExposure);
    // The slider and its text box stay in milliseconds; a slider value of 5 is sent as 5000.
    if (m_state.blnVideoOpen)
        m_components.video->SetExposure(exposureMicroseconds(milliseconds));
}

void CaptureSettings::sldOffset_Scroll()
{
    const int32_t offset = echoSlider(*m_controls.sldOffset, *m_controls.txtOffset);
    if (m_state.blnVideoOpen)
        m_components.video->SetOffset(offset);
}
