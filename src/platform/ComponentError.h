#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

// A failed component or control operation: the number and description an operator sees, and
// optionally the reason behind them in words (which file or device, what the system said), which
// the top-level report shows as its box's detail.
class ComponentError : public std::runtime_error {
public:
    ComponentError(int32_t number, const QString& description, const QString& detail = QString())
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
        , m_detail(detail)
    {
    }

    int32_t number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& detail() const { return m_detail; }

private:
    int32_t m_number;
    QString m_description;
    QString m_detail;
};

// Error numbers of failures raised by our own controls and arithmetic.
namespace ErrorNumber {
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t InternalError = 51;
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t DeviceUnavailable = 68;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t FileAccess = 75;
inline constexpr int32_t BadFileName = 52;
inline constexpr int32_t DeviceIO = 57;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t PermissionDenied = 70;
} // namespace ErrorNumber
