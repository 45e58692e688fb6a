/*
 * Fixes the locale to Japanese in Japan, whatever the system's setting.
 */
#include "InterfaceLanguage.h"

QLocale interfaceLanguage() { return QLocale(QLocale::Japanese, QLocale::Japan); }
