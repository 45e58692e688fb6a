#pragma once

#include <QFont>

// The interface font: the Japanese face first, then the platform's own as fallback, at the size at
// which every caption fits the control the design gives it (measured at 96 DPI, where 7 points are
// 9.33 pixels and a line is the 13 pixels of the design's labels).
QFont interfaceFont(const QFont& platformFont);
