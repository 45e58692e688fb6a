/*
 * Reads the backend choice from the configuration file at each Open and passes the board calls
 * through one pointer to the simulated or the camera board. The path and the reason sink go to
 * both boards, so either has them when it is chosen. A refused file leaves its own code and reason
 * here, and these hide the active board's until the next Open or Grab.
 */
#include "ConfiguredBoard.h"

#include "BackendChoice.h"
#include "ComponentError.h"

#include <cstdio>

ConfiguredBoard::ConfiguredBoard(GenICamCamera::Opener opener)
    : m_cameras(std::move(opener))
{
}

ConfiguredBoard::~ConfiguredBoard() = default;

const QString& ConfiguredBoard::lastReason() const
{
    // The code decides, not the text: m_choiceReason keeps its old words after Grab clears the
    // code, and they are then no longer returned.
    if (m_choiceError != 0)
        return m_choiceReason;
    return usesCameras() ? m_cameras.lastReason() : m_simulated.lastReason();
}

void ConfiguredBoard::setReasonSink(std::function<void(const QString&)> sink)
{
    m_sink = sink;
    m_simulated.setReasonSink(sink);
    m_cameras.setReasonSink(std::move(sink));
}

void ConfiguredBoard::report(const QString& reason)
{
    m_choiceReason = reason;
    if (m_sink)
        m_sink(reason);
    else
        std::fprintf(stderr, "LumoVideo: %s\n", qPrintable(reason));
}

void ConfiguredBoard::closeQuietly(LumoVideo& board)
{
    try {
        board.Close();
    } catch (const ComponentError&) {
        // The simulated board releases itself before an injected Close failure.
    }
}

void ConfiguredBoard::ConfFilePath(const QString& path)
{
    m_path = path;
    m_simulated.ConfFilePath(path);
    m_cameras.ConfFilePath(path);
}

void ConfiguredBoard::Open()
{
    const BackendChoice::Result choice = BackendChoice::read(m_path);
    // Stored before the branch, so that a readable choice also clears the code left by an earlier
    // refused file.
    m_choiceError = choice.code;
    if (choice.code != 0) {
        closeQuietly(m_simulated);
        closeQuietly(m_cameras);
        // The pointer must name a board even after a refusal, since the forwarding calls use it
        // without a check.
        m_active = &m_simulated;
        report(choice.reason);
        return;
    }
    LumoVideo* chosen = choice.backend == BackendChoice::Backend::Aravis
        ? static_cast<LumoVideo*>(&m_cameras)
        : static_cast<LumoVideo*>(&m_simulated);
    // Only the board being left is closed; choosing the same board again goes straight to its
    // Open.
    if (chosen != m_active)
        closeQuietly(*m_active);
    // Set before the Open, so that if Open throws, the error and reason queries already go to the
    // newly chosen board.
    m_active = chosen;
    m_active->Open();
}

void ConfiguredBoard::Close() { m_active->Close(); }

void ConfiguredBoard::GetErrorCode(int32_t& errorCode)
{
    if (m_choiceError != 0)
        errorCode = m_choiceError;
    else
        m_active->GetErrorCode(errorCode);
}

void ConfiguredBoard::GetPairFactor(int32_t& pairFactor) { m_active->GetPairFactor(pairFactor); }
void ConfiguredBoard::GetBoardType(int32_t& boardType) { m_active->GetBoardType(boardType); }
void ConfiguredBoard::SelectChannel(int32_t channel) { m_active->SelectChannel(channel); }
void ConfiguredBoard::GetOffset(int32_t& offset) { m_active->GetOffset(offset); }
void ConfiguredBoard::SetOffset(int32_t offset) { m_active->SetOffset(offset); }
void ConfiguredBoard::GetExposure(int32_t& microseconds) { m_active->GetExposure(microseconds); }
void ConfiguredBoard::SetExposure(int32_t microseconds) { m_active->SetExposure(microseconds); }
void ConfiguredBoard::SetImageType(int32_t imageType) { m_active->SetImageType(imageType); }
void ConfiguredBoard::GetBinLevel(int32_t& level) { m_active->GetBinLevel(level); }
void ConfiguredBoard::SetBinLevel(int32_t level) { m_active->SetBinLevel(level); }
void ConfiguredBoard::SetChannelMode(int32_t mode) { m_active->SetChannelMode(mode); }
void ConfiguredBoard::SetTriggerMode(int32_t mode) { m_active->SetTriggerMode(mode); }

void ConfiguredBoard::Grab()
{
    // The grab's own outcome replaces the refused file's code, as on either board.
    m_choiceError = 0;
    m_active->Grab();
}

void ConfiguredBoard::AttachImage(int32_t& channel, LumoImage& image)
{
    m_active->AttachImage(channel, image);
}
void ConfiguredBoard::SetupImage(int32_t& channel, LumoImage& image) { m_active->SetupImage(channel, image); }
