/*
 * Copies the board's text out only after the call returns, so a failure leaves it empty.
 */
#include "BoardErrorReason.h"

#include "IgnoreFailure.h"
#include "LumoVideo.h"

QString boardErrorReason(LumoVideo& video)
{
    QString reason;
    ignoreFailure([&] {
        QString given;
        video.GetErrorReason(given);
        reason = given;
    });
    return reason;
}
