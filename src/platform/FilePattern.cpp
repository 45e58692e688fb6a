#include "FilePattern.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool matchesOne(QString pattern, const QString& fileName)
{
    // The classic "*.*" means every file, also those without a dot.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QRegularExpression expression(
        QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
    return expression.match(fileName).hasMatch();
}

} // namespace

bool matchesFilePattern(const QString& pattern, const QString& fileName)
{
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true; // no pattern lists every file, as "*.*" does
    for (const QString& part : parts) {
        if (matchesOne(part.trimmed(), fileName))
            return true;
    }
    return false;
}
