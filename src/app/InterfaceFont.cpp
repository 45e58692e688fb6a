/*
 * Starts from the platform font, so attributes other than family and size carry over.
 */
#include "InterfaceFont.h"

#include <QStringList>

QFont interfaceFont(const QFont& platformFont)
{
    QFont font = platformFont;
    font.setFamilies({ QStringLiteral("Noto Sans CJK JP"), platformFont.family() });
    font.setPointSizeF(7.0);
    return font;
}
