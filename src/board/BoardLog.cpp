/*
 * Defines the logging category that the front end's reasons and notes go to.
 */
#include "BoardLog.h"

Q_LOGGING_CATEGORY(lumoBoard, "lumo.board")
