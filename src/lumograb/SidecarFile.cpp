#include "SidecarFile.h"

#include "ComponentError.h"
#include "SetRecord.h"

SidecarFile::SidecarFile(const QString& path)
    : m_path(path)
    , m_file(path)
{
    // Unbuffered: a line is handed to the system whole at once, never left half in a buffer.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ComponentError(ErrorNumber::FileAccess,
            QStringLiteral("Cannot create the sidecar (%1): %2").arg(m_file.errorString(), m_path));
}

void SidecarFile::append(const SetRecord& record)
{
    const QByteArray line = sidecarLine(record);
    if (m_file.write(line) != line.size())
        throw ComponentError(ErrorNumber::DeviceIO,
            QStringLiteral("Cannot write the sidecar (%1): %2").arg(m_file.errorString(), m_path));
}
