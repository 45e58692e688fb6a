#pragma once

#include <QLoggingCategory>

// The application's log categories besides the board's own (lumo.board, src/board/BoardLog.h).
// Each failure the operator is shown is also logged with its reason, so that it outlives the
// message box; QT_LOGGING_RULES turns them down or up (README, "Logging").
// lumo.grab: grab and set-up errors shown to the operator (code and the board's reason).
Q_DECLARE_LOGGING_CATEGORY(lumoGrab)
// lumo.save: failed saves, with the writer's reason.
Q_DECLARE_LOGGING_CATEGORY(lumoSave)
// lumo.report: what reaches the top-level error report.
Q_DECLARE_LOGGING_CATEGORY(lumoReport)
