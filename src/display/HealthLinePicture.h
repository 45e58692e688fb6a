#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The picture of a display's health line, as the display draws it over its top left: the text in
// the display's font and the tooltip's colours, in a box, cut with an ellipsis where the display
// is narrower. Drawn once per change of text or width, so that the display's paints only copy it.
namespace HealthLinePicture {

// Null where the display has no room for it.
QPixmap of(const QString& text, const QWidget& display);

} // namespace HealthLinePicture
