#include "NumberFormat.h"

namespace NumberFormat {

QString plainDecimal(int32_t value) { return QString::number(value); }

QString signReserving(double value)
{
    // 15 significant digits show every 32-bit integer and every quotient by 1000 exactly.
    const QString digits = QString::number(value, 'g', 15);
    return value < 0 ? digits : QStringLiteral(" ") + digits;
}

QString grabTime(double milliseconds) { return QString::number(milliseconds, 'f', 2) + QStringLiteral("ms"); }

} // namespace NumberFormat
