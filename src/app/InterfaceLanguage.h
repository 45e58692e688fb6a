#pragma once

#include <QLocale>

// The interface's language: the application's texts are Japanese, and Qt's own (QtTranslation)
// are shown in the same language.
QLocale interfaceLanguage();
