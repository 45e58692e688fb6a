#pragma once

#include <QLoggingCategory>

// The board's log: every refusal and every error of the board front end, with its reason in words.
// Turn it down or up with QT_LOGGING_RULES, e.g. "lumo.board.info=false".
Q_DECLARE_LOGGING_CATEGORY(lumoBoard)
