#pragma once

#include <QString>

class LumoVideo;

// The board's reason in words for its last non-zero error code, shown as the detail of the error
// message box; empty when the board gives none or the call fails (the box is shown all the same).
QString boardErrorReason(LumoVideo& video);
