/*
 * Plays a capture device from preset answers. Calls are logged and then checked for a forced
 * failure, so a throwing operation is recorded but changes nothing further. Open and Grab set the
 * current error code, which GetErrorCode and GetErrorReason report until the next Open or Grab
 * that does not throw.
 */
#include "FakeVideo.h"

void FakeVideo::call(const QString& name)
{
    m_log.add(QStringLiteral("LumoVideo1.") + name);
    failures.check(name);
}

void FakeVideo::call(const QString& name, int32_t value)
{
    m_log.add(QStringLiteral("LumoVideo1.%1(%2)").arg(name).arg(value));
    failures.check(name);
}

void FakeVideo::ConfFilePath(const QString& path)
{
    m_log.add(QStringLiteral("LumoVideo1.ConfFilePath=") + path);
    failures.check(QStringLiteral("ConfFilePath"));
    confFilePath = path;
}

void FakeVideo::Open()
{
    // Runs ahead of the log entry and the failure check, so the hook sees a log without this Open
    // and runs even when Open throws.
    if (duringOpen)
        duringOpen();
    call(QStringLiteral("Open"));
    m_errorCode = openErrorCode;
}

void FakeVideo::Close() { call(QStringLiteral("Close")); }

void FakeVideo::GetErrorCode(int32_t& errorCode)
{
    call(QStringLiteral("GetErrorCode"));
    errorCode = m_errorCode;
}

void FakeVideo::GetErrorReason(QString& reason)
{
    call(QStringLiteral("GetErrorReason"));
    // Cleared first, so that with code 0 the caller gets an empty reason and not its old text.
    reason.clear();
    if (m_errorCode != 0)
        reason = errorReason.isEmpty() ? QStringLiteral("error %1").arg(m_errorCode) : errorReason;
}

void FakeVideo::GetPairFactor(int32_t& value)
{
    call(QStringLiteral("GetPairFactor"));
    value = pairFactor;
}

void FakeVideo::GetBoardType(int32_t& value)
{
    call(QStringLiteral("GetBoardType"));
    value = boardType;
}

void FakeVideo::SelectChannel(int32_t channel) { call(QStringLiteral("SelectChannel"), channel); }

void FakeVideo::GetOffset(int32_t& value)
{
    call(QStringLiteral("GetOffset"));
    value = offset;
}

void FakeVideo::SetOffset(int32_t value) { call(QStringLiteral("SetOffset"), value); }

void FakeVideo::GetExposure(int32_t& value)
{
    call(QStringLiteral("GetExposure"));
    value = exposure;
}

void FakeVideo::SetExposure(int32_t value) { call(QStringLiteral("SetExposure"), value); }
void FakeVideo::SetImageType(int32_t value) { call(QStringLiteral("SetImageType"), value); }

void FakeVideo::GetBinLevel(int32_t& value)
{
    call(QStringLiteral("GetBinLevel"));
    value = binLevel;
}

void FakeVideo::SetBinLevel(int32_t value) { call(QStringLiteral("SetBinLevel"), value); }
void FakeVideo::SetChannelMode(int32_t value) { call(QStringLiteral("SetChannelMode"), value); }
void FakeVideo::SetTriggerMode(int32_t value) { call(QStringLiteral("SetTriggerMode"), value); }

void FakeVideo::Grab()
{
    call(QStringLiteral("Grab"));
    // With grabErrorCodes 0, 5 and grabErrorCode 7, three grabs give 0, 5 and 7. A grab that
    // throws takes nothing from the list.
    m_errorCode = grabErrorCodes.isEmpty() ? grabErrorCode : grabErrorCodes.takeFirst();
}

// The channel comes by reference but is only read, and the image is ignored, so the log shows the
// channel alone.
void FakeVideo::AttachImage(int32_t& channel, LumoImage&) { call(QStringLiteral("AttachImage"), channel); }
void FakeVideo::SetupImage(int32_t& channel, LumoImage&) { call(QStringLiteral("SetupImage"), channel); }
