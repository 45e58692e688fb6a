/*
 * Defines the header's categories with the names that logging rules match.
 */
#include "LogCategories.h"

Q_LOGGING_CATEGORY(lumoGrab, "lumo.grab")
Q_LOGGING_CATEGORY(lumoSave, "lumo.save")
Q_LOGGING_CATEGORY(lumoReport, "lumo.report")
